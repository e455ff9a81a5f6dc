#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quendra {

// The controls of the main window that the core moves, shows or fills, with
// their design-time values. The front end mirrors them on screen.
struct MainFormControls {
    struct Browser {
        int32_t Left = 800, Top = 130, Width = 798, Height = 368;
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
};

} // namespace quendra
