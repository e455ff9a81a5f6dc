#include "common/FileNames.h"

#include "common/Text.h"

namespace quendra {

namespace {

// The lower case of the letters a file name of a Windows disc may hold: the
// Latin letters of Latin-1 and Latin Extended-A (those of Windows-1252 and
// the other European code pages), Greek and Cyrillic.
char32_t lowerCaseLetter(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    if (c == 0x178) // Ÿ
        return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        // Pairs of upper then lower case, shifted by one after the dotless i
        // and kra and again after ŉ; ſ is a lower case letter of its own.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c == 0x130 ? U'i' : c;
        const bool upperEven = c < 0x138 || (c > 0x149 && c < 0x178);
        return (c % 2 == 0) == upperEven ? c + 1 : c;
    }
    if ((c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

std::u32string characters(std::string_view name) {
    if (auto utf8 = utf8Characters(name))
        return std::move(*utf8);
    std::u32string out;
    out.reserve(name.size());
    for (const char c : name)
        out += unicodeFrom1252(static_cast<unsigned char>(c));
    return out;
}

} // namespace

std::string printableUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : characters(text))
        appendUtf8(out, c);
    return out;
}

std::string fileNameKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (const char32_t c : characters(name))
        appendUtf8(key, lowerCaseLetter(c));
    return key;
}

bool sameFileName(std::string_view a, std::string_view b) {
    return a == b || fileNameKey(a) == fileNameKey(b);
}

} // namespace quendra
