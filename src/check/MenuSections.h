#pragma once

#include "check/CheckedDisc.h"

#include <array>
#include <vector>

namespace quendra {

// One row of a drop-down menu as the program fills it: the line that holds
// its text (looked up again by that text when chosen) and the line after it
// (the program or target of the entry).
struct MenuRow {
    int32_t line = -1;
    int32_t valueLine = -1;
};

struct PairSection {
    const char* menu;
    const char* begin;
    const char* end;
};
inline constexpr std::array kPairSections = {
    PairSection{"Utilities", "*BEGINUTILITIES", "*ENDUTILITIES"},
    PairSection{"Add-Ons", "*BEGINADDONS", "*ENDADDONS"}};

struct NumberedSection {
    const char* menu;
    const char* word;
};
inline constexpr std::array kNumberedSections = {NumberedSection{"Support", "*SUPPORT"},
                                                 NumberedSection{"Saffron Tapir", "*SAFFRON"}};

// The name lines of the name/program pairs strictly between both markers
// (none unless both are present in order).
std::vector<MenuRow> pairRows(const CheckedDisc& disc, const PairSection& section);
// The caption lines of the entries 1 to 20 that are present; a caption or a
// target past the end of the file is left out (-1).
std::vector<MenuRow> numberedRows(const CheckedDisc& disc, const NumberedSection& section);
// The titles of the Demos menu: blocks 1 to count - 1 that are complete and
// whose installer is not "no".
std::vector<MenuRow> demoRows(const CheckedDisc& disc);

} // namespace quendra
