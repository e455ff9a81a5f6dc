#pragma once

#include <string>
#include <string_view>

namespace quendra {

// The name a file of a disc image is known by. An ISO 9660 or Joliet name
// loses its ";1" version and the dot ISO 9660 writes after a name without an
// extension ("README.;1" is "README"); a Rock Ridge name is a name of the
// machine that wrote the disc and is kept as it is.
std::string imageEntryName(std::string_view recorded, bool rockRidge);

// A Joliet identifier (UCS-2 big-endian, surrogate pairs allowed) as UTF-8;
// a unit that stands for no character becomes U+FFFD, an odd last byte is
// dropped.
std::string utf8FromUcs2(std::string_view bigEndian);

// Whether a name can stand for an entry of a folder: not empty, not "." or
// "..", and without a separator that would split it into steps.
bool usableEntryName(std::string_view name);

} // namespace quendra
