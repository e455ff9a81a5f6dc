#pragma once

#include "discdata/DiscData.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// One title block of a disc, as an archivist lists it.
struct DiscTitle {
    int32_t block = 0;
    std::string title;
    std::string installer;
    std::string readme;
    std::string techSupport;
    // Every line from the first requirement line to the end marker.
    std::vector<std::string> requirements;
};

// The title blocks 1 to 100 the list holds, in block order. A block cut short
// by the end of the list gives empty fields for the lines it lacks.
std::vector<DiscTitle> discTitles(const DiscDataList& list);

// One line per title, its fields separated by tabs: disc, block, title,
// installer, readme, tech-support line, requirement lines, all UTF-8: the disc
// is a path of this machine, its malformed bytes written as U+FFFD as in the
// JSON; the disc data's text is converted from Windows-1252. A tab, a line break or any other
// control character within a field becomes a blank, so each title is exactly one line.
void writeTitleLines(std::ostream& out, std::string_view disc,
                     const std::vector<DiscTitle>& titles);

// The titles of each disc as one JSON array of objects {"disc", "block",
// "title", "installer", "readme", "techSupport", "requirements"}; the disc's
// path as the UTF-8 it is (a malformed byte as U+FFFD), the disc data's text
// converted to UTF-8.
struct ListedDisc {
    std::string disc;
    std::vector<DiscTitle> titles;
};
std::string titlesJson(const std::vector<ListedDisc>& discs);

} // namespace quendra
