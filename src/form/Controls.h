#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quendra {

// The controls of the main window that the core moves, shows or fills, with
// their design-time values. The front end mirrors them on screen.
struct MainFormControls {
    struct Browser {
        int32_t Left = 800, Top = 130, Width = 798, Height = 368;
        // The before-navigation event, for the navigations the program starts
        // itself (see NavigateWebBrowser1); the view runs it for the others.
        std::function<void(const std::string& address, bool& Cancel)> OnBeforeNavigate2;
    } WebBrowser1;
    struct Curtains {
        bool visible = true;
    } curtains;
    struct MenuRows {
        int32_t Left = 801, Top = 0, Width = 0;
        std::vector<std::string> rows;
    } menusource;
    struct ReadmePanel {
        bool visible = false;
    } Panel4;
    // The black panels along the bottom that hold the banners, each banner
    // filling its panel; Panel1 lies under Panel5.
    struct BannerPanel {
        int32_t Left, Top, Width, Height;
    };
    BannerPanel Panel1{163, 505, 468, 60};
    BannerPanel Panel5{163, 505, 468, 60}; // adbanner
    BannerPanel Panel6{10, 504, 143, 60};  // GIFImage1
    BannerPanel Panel7{640, 505, 143, 60}; // GIFImage2
};

} // namespace quendra
