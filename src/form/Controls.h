#pragma once

#include "common/ScreenGeometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quendra {

// The controls of the main window that the core moves, shows or fills, with
// their design-time values. The front end mirrors them on screen.
struct MainFormControls {
    struct Browser {
        int32_t Left = kPageViewBounds.Left, Top = kPageViewBounds.Top,
                Width = kPageViewBounds.Width, Height = kPageViewBounds.Height;
        // The before-navigation event, for the navigations the program starts
        // itself (see NavigateWebBrowser1); the view runs it for the others.
        std::function<void(const std::string& address, bool& Cancel)> OnBeforeNavigate2;
    } WebBrowser1;
    struct Curtains {
        bool visible = true;
    } curtains;
    struct MenuRows {
        int32_t Left = kMenuRowsParkedLeft, Top = 0, Width = 0;
        std::vector<std::string> rows;
    } menusource;
    struct ReadmePanel {
        bool visible = false;
    } Panel4;
    // The black panels along the bottom that hold the banners, each banner
    // filling its panel; Panel1 lies under Panel5.
    using BannerPanel = ControlBounds;
    BannerPanel Panel1 = kMiddleBannerPanel;
    BannerPanel Panel5 = kMiddleBannerPanel; // adbanner
    BannerPanel Panel6 = kLeftBannerPanel;   // GIFImage1
    BannerPanel Panel7 = kRightBannerPanel;  // GIFImage2
};

} // namespace quendra
