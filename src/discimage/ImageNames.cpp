#include "discimage/ImageNames.h"

#include "common/Text.h"

namespace quendra {

std::string imageEntryName(std::string_view recorded, bool rockRidge) {
    std::string name(recorded);
    if (rockRidge)
        return name;
    const size_t semicolon = name.rfind(';');
    if (semicolon != std::string::npos &&
        name.find_first_not_of("0123456789", semicolon + 1) == std::string::npos)
        name.erase(semicolon);
    while (!name.empty() && name.back() == '.')
        name.pop_back();
    return name;
}

std::string utf8FromUcs2(std::string_view bigEndian) {
    std::string utf8;
    const size_t units = bigEndian.size() / 2;
    const auto unit = [&](size_t i) {
        return char32_t(uint8_t(bigEndian[2 * i])) << 8 | char32_t(uint8_t(bigEndian[2 * i + 1]));
    };
    for (size_t i = 0; i < units; ++i) {
        const char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 &&
            unit(i + 1) < 0xE000) {
            appendUtf8(utf8, 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            appendUtf8(utf8, c);
        }
    }
    return utf8;
}

bool usableEntryName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

} // namespace quendra
