/*
 * Encodes characters as UTF-8 and turns readme bytes into paragraphs, choosing the rich-text
 * reader or the line-by-line plain reader from the file's first bytes.
 */
#include "common/Text.h"
#include "input/Rtf.h"

namespace quendra {

void appendUtf8(std::string& out, char32_t c) {
    // Values past U+10FFFF and lone surrogate values become U+FFFD. Example: U+00E9 takes the
    // two-byte branch, giving 0xC3 0xA9.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

RichText readReadmeText(std::string_view bytes) {
    return bytes.starts_with("{\\rtf") ? parseRtf(bytes) : parsePlainText(bytes);
}

RichText parsePlainText(std::string_view bytes) {
    RichText document;
    std::string line;
    auto endLine = [&] {
        RichTextParagraph paragraph;
        if (!line.empty())
            paragraph.runs.push_back(RichTextRun{line, {}});
        document.paragraphs.push_back(std::move(paragraph));
        line.clear();
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break, while two CRs in a row leave an empty paragraph after the
            // line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            endLine();
        } else if (c == '\t' || c >= 0x20) {
            appendUtf8(line, unicodeFrom1252(c));
        }
    }
    // A last line without a break still becomes a paragraph, a final break adds none, and empty
    // input gives no paragraphs.
    if (!line.empty())
        endLine();
    return document;
}

} // namespace quendra
