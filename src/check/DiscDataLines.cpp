// Line-level faults of the disc data file and the values start-up reads.
#include "check/CheckedDisc.h"
#include "common/Error.h"
#include "common/Text.h"

#include <array>

namespace quendra {

namespace {

// Lines are read back through a 4096-byte buffer.
constexpr size_t kMaxLineLength = 4095;
constexpr int32_t kMaxSlots = 25;

constexpr std::array kPlainMarkers = {"*Spritecount", "*techsupport",    "*systemrequirements",
                                      "*disctwo",     "*BEGINUTILITIES", "*ENDUTILITIES",
                                      "*BEGINADDONS", "*ENDADDONS"};

struct NumberedWord {
    const char* word;
    int first;
    int last;
};
// The numbers each word is asked for with: the editor's blocks 0 to 100, the
// menus' entries 1 to 20, the banners 0 to 8.
constexpr std::array kNumberedMarkers = {
    NumberedWord{"*BEGIN", 0, 100}, NumberedWord{"*END", 0, 100}, NumberedWord{"*SUPPORT", 1, 20},
    NumberedWord{"*SAFFRON", 1, 20}, NumberedWord{"*BANNER", 0, 8}};

bool isLookedUpMarker(std::string_view text) {
    for (const char* marker : kPlainMarkers)
        if (sameText(text, marker))
            return true;
    for (const NumberedWord& numbered : kNumberedMarkers)
        for (int n = numbered.first; n <= numbered.last; ++n)
            if (sameText(text, numberedMarker(numbered.word, n)))
                return true;
    return false;
}

std::string_view withoutTrailingBlanks(std::string_view line) {
    const size_t end = line.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

} // namespace

void checkDiscDataLines(CheckedDisc& disc) {
    for (int32_t i = 0; i < disc.source.count(); ++i) {
        const std::string& line = disc.source.lines()[size_t(i)];
        if (line.size() > kMaxLineLength)
            disc.atLine(i, "line is " + std::to_string(line.size()) +
                               " characters long: at most 4095 are read");
        const std::string_view trimmed = withoutTrailingBlanks(line);
        if (trimmed.size() != line.size() && isLookedUpMarker(trimmed))
            disc.atLine(i, "marker " + inQuotes(line) +
                               " ends in blanks: the program does not find it");
    }
    if (disc.source.FindLine("*disctwo") == 0)
        disc.atLine(0, "\"*disctwo\" on the first line is not seen");
    for (const char* caption : {"*techsupport", "*systemrequirements"})
        if (!disc.source.present(caption))
            disc.inDiscData(inQuotes(caption) +
                            " is missing: the first line is shown as its caption");
}

void checkSliderCount(CheckedDisc& disc) {
    const int32_t marker = disc.source.FindLine("*Spritecount");
    if (marker < 0) {
        disc.inDiscData("\"*Spritecount\" is missing");
        return;
    }
    const std::string* value = disc.lineAt(marker + 1);
    if (!value) {
        disc.atLine(marker, "\"*Spritecount\" has no line after it: " +
                                messages::listIndexOutOfBounds(marker + 1));
        return;
    }
    int32_t count = 0;
    try {
        count = strToInt(*value);
    } catch (const Error& e) {
        disc.atLine(marker + 1, e.message());
        return;
    }
    if (count < 1 || count > kMaxSlots) {
        disc.atLine(marker + 1, "slider count " + std::to_string(count) + " is outside 1 to 25");
        return;
    }
    disc.spriteCount = count;
}

} // namespace quendra
