#pragma once

#include "common/ScreenGeometry.h"
#include "form/SectionKeys.h"

#include <QColor>
#include <QRect>

#include <array>

// What size and shape the demo disc's artwork must have to fit around the
// places where the menu screen puts each picture.

namespace quendra::demodisc {

// Top panel, drawn at (0, 0) over everything that slides under it.
inline constexpr int kTopPanelHeight = 106;

// A title's large panel picture, where an open panel shows it; the readme
// viewer covers it and the view and print pictures stand right of it.
inline constexpr int kLargeWidth = 284;
inline constexpr int kLargeHeight = 210;
inline constexpr int kLargeLeft = kPanelPictureLeft;
inline constexpr int kLargeTop = kPanelOpenY + kPanelPictureDrop;

inline constexpr int kThumbWidth = 60;
inline constexpr int kThumbHeight = 45;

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

// A section button's hot zone: left, top, right, bottom as the program
// tests them.
inline QRect sectionZone(const SectionButton& button) {
    const SectionRect r = sectionRect(button);
    return QRect(QPoint(r.left, r.top), QPoint(r.left + r.width, r.bottom));
}

inline constexpr QRect bannerSlot(const ControlBounds& panel) {
    return QRect(panel.Left, panel.Top, panel.Width, panel.Height);
}

// Where the three banner controls sit over the background.
inline constexpr std::array<QRect, 3> kBannerSlots{
    bannerSlot(kLeftBannerPanel), bannerSlot(kMiddleBannerPanel), bannerSlot(kRightBannerPanel)};

} // namespace quendra::demodisc
