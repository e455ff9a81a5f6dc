#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <array>

// Where the menu screen puts each picture, and so what size and shape the
// demo disc's artwork must have to fit around it.

namespace quendra::demodisc {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 573;
inline constexpr int kVisibleWidth = 792; // the window's client area

// Top panel, drawn at (0, 0) over everything that slides under it.
inline constexpr int kTopPanelHeight = 106;

// A title's large panel rests at (437, 136); the readme viewer (437, 137,
// 283 x 208) covers it and the view and print pictures stand right of it.
inline constexpr int kLargeWidth = 284;
inline constexpr int kLargeHeight = 210;
inline constexpr int kLargeLeft = 437;
inline constexpr int kLargeTop = 136;

inline constexpr int kThumbWidth = 60;
inline constexpr int kThumbHeight = 45;
inline constexpr int kStripTop = 380;

inline constexpr int kBottomPanelTop = 346;
inline constexpr int kBottomPanelHeight = 34;

inline constexpr int kDemoPanelWidth = 200;
inline constexpr int kDemoPanelHeight = 120;

// The rollover box: 220 wide, so at rest behind the strip its right edge
// falls under the third tile along rather than in a gap.
inline constexpr int kInfoWidth = 220;
inline constexpr int kInfoHeight = 70;

// Rows from here down hold only the banner controls: nothing is ever drawn
// over them, so the background may be pure black there.
inline constexpr int kBannerBandTop = 500;

// The outline, drop-down and tile frame colour: pixel (10, 0) of PANEL_DEM.
inline const QColor kFrameColour{22, 32, 78};

struct SectionButton {
    QString label;
    QRect zone; // the hot zone: left, top, right, bottom as the program tests them
};

// The seven section buttons, in the hot zones the program tests.
inline const std::array<SectionButton, 7>& sectionButtons() {
    static const std::array<SectionButton, 7> buttons{{
        {"Demos", QRect(QPoint(327, 17), QPoint(469, 51))},
        {"Add-Ons", QRect(QPoint(469, 17), QPoint(598, 51))},
        {"Database", QRect(QPoint(596, 17), QPoint(736, 51))},
        {"Exit", QRect(QPoint(735, 17), QPoint(800, 51))},
        {"Utilities", QRect(QPoint(327, 50), QPoint(444, 86))},
        {"Support", QRect(QPoint(443, 50), QPoint(565, 86))},
        {"Saffron Tapir", QRect(QPoint(564, 50), QPoint(793, 86))},
    }};
    return buttons;
}

// Where the three banner controls sit over the background.
inline constexpr std::array<QRect, 3> kBannerSlots{
    QRect(10, 504, 143, 60), QRect(163, 505, 468, 60), QRect(640, 505, 143, 60)};

} // namespace quendra::demodisc
