#pragma once

#include <cstdint>

namespace quendra {

// Where things stand on the menu screen, in back-buffer pixels. The program,
// its window and the demo disc's artwork all take their places from here.

// The screen control `DxDraw`. The window's client area shows its left 792
// columns, so a control at Left 792 or more is off the visible screen.
inline constexpr int32_t kScreenWidth = 800;
inline constexpr int32_t kScreenHeight = 573;
inline constexpr int32_t kClientWidth = 792;
inline constexpr int32_t kClientHeight = 573;

// A control's bounds as the form stores them.
struct ControlBounds {
    int32_t Left, Top, Width, Height;
};

// The large title panels slide up and down. H is the height of a panel's
// picture, so y + H is where the panel's sprite ends; the sprite's y rests
// at kPanelOpenY when open.
inline constexpr int32_t kPanelOpenY = 106;
// An opening panel snaps open once its y reaches this.
inline constexpr int32_t kPanelSnapOpenY = 82;
// Where y + H stands at start-up (the slide bar's too) and once a closing
// has parked the panel.
inline constexpr int32_t kPanelStartBottom = 107;
inline constexpr int32_t kPanelParkedBottom = 105;
// A closing panel moves up until y + H is at or above this.
inline constexpr int32_t kPanelClosedBottom = 138;
// Above this y + H the shown panel is up out of the separator line's way.
inline constexpr int32_t kPanelClearBottom = 135;

// A panel's picture is drawn this far right of and below its sprite, beside
// the slide bar.
inline constexpr int32_t kPanelPictureLeft = 437;
inline constexpr int32_t kPanelPictureDrop = 30;

// Where the action pictures stand at start-up, which is also where their
// hidden hot-zone buttons stay. Afterwards they keep their x and hang from
// the moving panel: their y is the panel's y plus these drops.
struct ScreenPoint {
    int32_t x, y;
};
inline constexpr ScreenPoint kInstallPictureStart{24, 255};
inline constexpr ScreenPoint kViewPictureStart{728, 168};
inline constexpr ScreenPoint kPrintPictureStart{732, 264};
inline constexpr int32_t kInstallPictureDrop = 148;
inline constexpr int32_t kViewPictureDrop = 61;
inline constexpr int32_t kPrintPictureDrop = 157;

// The separator line under the top panel runs along this row to the right
// edge of the readme panel, or across the whole screen while the shown panel
// is up.
inline constexpr int32_t kSeparatorRow = 137;
inline constexpr int32_t kSeparatorShortEnd = 720;

// The white readme panel `Panel4`, over the place of the title panel's
// picture.
inline constexpr ControlBounds kReadmePanel{437, 137, 283, 208};

// The strip of title tiles, the demo panel beside it, the bottom panel above
// it, and the rollover box, which rests with its bottom edge on row 428.
inline constexpr int32_t kStripTop = 380;
inline constexpr int32_t kBottomPanelTop = 346;
inline constexpr int32_t kRolloverRestBottom = 428;

// The drop-down menu's rows: the list box `menusource` is parked off the
// screen while no menu is fully open, so that no row is under the pointer.
// A row shows at most this many characters (fewer in the Demos menu).
inline constexpr int32_t kMenuRowsParkedLeft = 801;
inline constexpr int32_t kMenuRowLength = 34;
inline constexpr int32_t kDemosMenuRowLength = 33;

// The page view `WebBrowser1`: designed beyond the visible screen, moved
// onto it to show a page and past it again by a press on the screen.
inline constexpr ControlBounds kPageViewBounds{800, 130, 798, 368};
inline constexpr int32_t kPageShownLeft = -3;
inline constexpr int32_t kPageHiddenLeft = 803;

constexpr bool isPageShown(int32_t pageViewLeft) {
    return pageViewLeft == kPageShownLeft;
}

// The black panels along the bottom that hold the banners, each banner
// filling its panel.
inline constexpr ControlBounds kLeftBannerPanel{10, 504, 143, 60};
inline constexpr ControlBounds kMiddleBannerPanel{163, 505, 468, 60};
inline constexpr ControlBounds kRightBannerPanel{640, 505, 143, 60};

} // namespace quendra
