#pragma once

#include <string>
#include <string_view>

namespace quendra::demodisc {

// UTF-8 text as Windows-1252 bytes, the code page of the disc's text files.
// Characters the code page lacks become "?".
std::string ansiFromUtf8(std::string_view utf8);

// The Unicode code points of UTF-8 text (malformed bytes are taken one by one).
std::u32string codePoints(std::string_view utf8);

} // namespace quendra::demodisc
