#pragma once

#include <string>
#include <string_view>

namespace quendra {

// UTF-8 text (typed in a field, or given in a script) as the system's
// Windows-1252 text; a character the code page lacks, or a malformed byte,
// becomes '?'.
std::string ansiFromUtf8(std::string_view utf8);

} // namespace quendra
