/*
 * Converts UTF-8 text to Windows-1252 bytes one code point at a time: nextCodePoint decodes a
 * sequence and advances the position, and ansiByte searches for the byte whose unicodeFrom1252
 * mapping equals it. Each decoded code point, or each rejected lead byte, yields one output byte.
 */
#include "editor/Text1252.h"

#include "common/Text.h"

#include <optional>

namespace quendra {

namespace {

// The next code point of `text` from `pos` (advanced past it); nothing for a
// malformed sequence, of which one byte is skipped.
std::optional<char32_t> nextCodePoint(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    // Lead 0xC3 needs one extra byte: 0xC3 0xA9 keeps 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 =
    // 0xE9. Leads 0x80 to 0xC1 get -1 and are rejected.
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8 || pos + size_t(extra) > text.size())
        return std::nullopt;
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + size_t(i)]);
        // Only the lead has been consumed here, so the bytes after it are read again as new
        // sequences.
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    pos += size_t(extra);
    return code;
}

char ansiByte(char32_t code) {
    if (code < 0x80)
        return char(code);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (unicodeFrom1252(static_cast<unsigned char>(byte)) == code)
            return char(byte);
    }
    return '?';
}

} // namespace

std::string ansiFromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        std::optional<char32_t> code = nextCodePoint(utf8, pos);
        out += code ? ansiByte(*code) : '?';
    }
    return out;
}

} // namespace quendra
