#pragma once

#include <string>
#include <string_view>

namespace quendra {

// File names compared as Windows compared them: as characters of one set,
// without regard to letter case, accented letters included (É is é). Each
// name is read in the character set it was written in: as UTF-8 when it is
// well-formed UTF-8 (a folder's names, Joliet and Rock Ridge names), else as
// Windows-1252 (names in the disc data, and the Latin-1 names an old mount
// wrote on a folder).

// The name as UTF-8 by that rule, for printing it; so too a line of text
// built from names and the disc's Windows-1252 text (a message naming a
// file), which then prints as valid UTF-8 whatever it holds.
std::string printableUtf8(std::string_view text);

// The name's characters, each in lower case, as UTF-8: two names are the same
// name when their keys are equal, and keys order names as they compare.
std::string fileNameKey(std::string_view name);

bool sameFileName(std::string_view a, std::string_view b);

} // namespace quendra
