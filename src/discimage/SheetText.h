#pragma once

#include "discimage/DataTrack.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quendra {

// The lines of a sheet (a cue sheet or a TOC file: `kind` names it in the
// messages), without a leading UTF-8 byte-order mark and the CR of CR LF.
// Throws Error when it is too long or holds NUL bytes for a text file.
std::vector<std::string_view> sheetLines(std::string_view sheet, std::string_view kind);

// The words of a line, split at blanks; a quoted text is one word, quotes
// included.
std::vector<std::string_view> splitWords(std::string_view line);

std::string_view trimBlanks(std::string_view text);

// A plain number of at most `maxDigits` digits, or nothing.
std::optional<uint64_t> sheetNumber(std::string_view text, size_t maxDigits = 12);

// A time written mm:ss:ff (one to four digits each) as a count of frames,
// or nothing when it is not one or lies out of range.
std::optional<uint64_t> sheetFrames(std::string_view text);

// A track mode as a sheet spells it, and how its sectors are stored.
struct TrackMode {
    std::string_view name;
    SectorLayout layout;
    bool data;
};

// The mode of `modes` spelled `name` in any letter case, or nullptr.
const TrackMode* modeNamed(std::span<const TrackMode> modes, std::string_view name);

} // namespace quendra
