#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quendra {

class TMainForm;

// A rectangle under the pointer that names what a press there does. Its
// bounds are inclusive on all four sides: a control of Left L and Width W
// covers X from L to L + W.
struct HotZone {
    std::string_view key;
    int32_t left, top, right, bottom;

    bool contains(int32_t x, int32_t y) const {
        return left <= x && x <= right && top <= y && y <= bottom;
    }
};

// The ten zones in the order the pointer handler tests them; where zones
// overlap, the later one wins. The section zones are the buttons of
// `buttonpanel`, the action zones the hidden buttons under the action
// pictures' start-up places.
std::array<HotZone, 10> hotZones(const TMainForm& form);

} // namespace quendra
