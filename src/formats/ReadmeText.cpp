#include "formats/Rtf.h"
#include "formats/RtfCodePages.h"

#include <algorithm>

namespace quendra {

RichText readReadmeText(std::string_view bytes) {
    return bytes.starts_with("{\\rtf") ? parseRtf(bytes) : parsePlainText(bytes);
}

namespace {

// Three bytes in a row from the DOS box-drawing and shading block, one of
// them a line or shade piece: the top of a box in code page 437, and
// nothing anyone writes in Windows-1252, where the same bytes read "ÚÄ¿".
bool hasDosLineDrawing(std::string_view bytes) {
    auto block = [](unsigned char c) { return c >= 0xB0 && c <= 0xDF; };
    auto piece = [](unsigned char c) {
        return c == 0xC4 || c == 0xCD || (c >= 0xB0 && c <= 0xB2) || c == 0xDB;
    };
    for (size_t i = 0; i + 2 < bytes.size(); ++i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        const auto c = static_cast<unsigned char>(bytes[i + 2]);
        if (block(a) && block(b) && block(c) && (piece(a) || piece(b) || piece(c)))
            return true;
    }
    return false;
}

int32_t plainTextCodePage(std::string_view bytes, CodePageDecoder& decoder) {
    if (std::ranges::any_of(bytes, [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        std::string ignored;
        if (decoder.decode(kCodePageUtf8, bytes, ignored) == 0)
            return kCodePageUtf8;
    }
    return hasDosLineDrawing(bytes) ? kCodePageDos : kCodePageWindowsLatin;
}

} // namespace

RichText parsePlainText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    CodePageDecoder decoder;
    const int32_t codePage = plainTextCodePage(bytes, decoder);
    // DOS text was laid out on a screen of fixed-pitch cells: its boxes only
    // close in a fixed-pitch face.
    RichTextFormat format;
    if (codePage == kCodePageDos)
        format.face = "Courier New";
    RichText document;
    auto endLine = [&](std::string_view line) {
        RichTextParagraph paragraph;
        std::string text;
        decoder.decode(codePage, line, text);
        if (!text.empty())
            paragraph.runs.push_back(RichTextRun{std::move(text), format});
        document.paragraphs.push_back(std::move(paragraph));
    };
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        endLine(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        endLine(bytes.substr(start));
    return document;
}

} // namespace quendra
