#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quendra {

// The words that name what lies under the pointer (`hoverKey`) and what a
// press left open (`activeSection`): a section key, an action key, or none.
inline constexpr std::string_view kNoZone = "none";

// The three action pictures; the leading '*' tells them from section keys.
inline constexpr std::string_view kInstallNowKey = "*installnow";
inline constexpr std::string_view kViewReadmeKey = "*viewreadme";
inline constexpr std::string_view kPrintReadmeKey = "*printreadme";

constexpr bool isActionKey(std::string_view key) {
    return key == kInstallNowKey || key == kViewReadmeKey || key == kPrintReadmeKey;
}

// The invisible panel `buttonpanel` that holds the section buttons.
inline constexpr int32_t kButtonPanelLeft = 247;
inline constexpr int32_t kButtonPanelTop = 16;

// One section button: its hot-zone key, its control and caption, whether a
// press opens the section's drop-down menu, and its bounds inside
// `buttonpanel`.
struct SectionButton {
    std::string_view key;
    std::string_view control;
    std::string_view caption;
    bool dropDown;
    int32_t Left, Top, Width, Height;
};

// A section button's rectangle on the screen; `bottom` is where its drop-down
// box starts.
struct SectionRect {
    int32_t left, top, width, bottom;
    friend bool operator==(const SectionRect&, const SectionRect&) = default;
};

inline constexpr std::array<SectionButton, 7> kSectionButtons = {{
    {"demos", "SpeedButton1", "Demos", true, 80, 1, 142, 34},
    {"add-ons", "SpeedButton2", "Add-Ons", true, 222, 1, 129, 34},
    {"database", "SpeedButton7", "Database", false, 349, 1, 140, 34},
    {"exit", "SpeedButtonExit", "Exit", false, 488, 1, 65, 34},
    {"utility", "SpeedButton6", "Utilities", true, 80, 34, 117, 36},
    {"support", "SpeedButton5", "Support", true, 196, 34, 122, 36},
    {"saffron", "SpeedButton8", "Saffron Tapir", true, 317, 34, 229, 36},
}};

constexpr SectionRect sectionRect(const SectionButton& button) {
    const int32_t left = kButtonPanelLeft + button.Left;
    const int32_t top = kButtonPanelTop + button.Top;
    return {left, top, button.Width, top + button.Height};
}

// The button whose key is exactly `key`, or null (none, "", action keys).
constexpr const SectionButton* findSectionButton(std::string_view key) {
    for (const SectionButton& button : kSectionButtons)
        if (button.key == key)
            return &button;
    return nullptr;
}

// Whether a press on the zone of `key` opens a drop-down menu.
constexpr bool hasDropDown(std::string_view key) {
    const SectionButton* button = findSectionButton(key);
    return button && button->dropDown;
}

} // namespace quendra
