#pragma once

#include <string>
#include <string_view>

namespace quendra::demodisc {

// The Unicode code points of UTF-8 text (malformed bytes are taken one by one).
std::u32string codePoints(std::string_view utf8);

} // namespace quendra::demodisc
