#include "formats/RtfCodePages.h"

#include <cerrno>
#include <utility>

namespace quendra {

namespace {

constexpr std::pair<int32_t, int32_t> kCharsetCodePages[] = {
    {77, kCodePageMacRoman},
    {128, 932},  // Shift-JIS
    {129, 949},  // Hangul
    {130, 1361}, // Johab
    {134, 936},  // GB2312
    {136, 950},  // Big5
    {161, 1253}, // Greek
    {162, 1254}, // Turkish
    {163, 1258}, // Vietnamese
    {177, 1255}, // Hebrew
    {178, 1256}, // Arabic
    {186, 1257}, // Baltic
    {204, 1251}, // Russian
    {222, 874},  // Thai
    {238, 1250}, // Eastern Europe
    {254, kCodePageDos},
    {255, kCodePageDos}, // OEM
};

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

std::string iconvName(int32_t codePage) {
    switch (codePage) {
    case kCodePageMacRoman:
        return "MACINTOSH";
    case 10007:
        return "MAC-CYRILLIC";
    case 10029:
        return "MAC-CENTRALEUROPE";
    case kCodePageUtf8:
        return "UTF-8";
    default:
        return "CP" + std::to_string(codePage);
    }
}

// UTF-8 bytes below 0x20 are always whole characters.
void appendShown(std::string& out, const char* text, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x20 || text[i] == '\t')
            out += text[i];
}

} // namespace

int32_t codePageOfCharset(int32_t charset) {
    for (const auto& [set, codePage] : kCharsetCodePages)
        if (set == charset)
            return codePage;
    return 0;
}

bool isMultiByteCodePage(int32_t codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
           codePage == 1361 || codePage == kCodePageUtf8;
}

CodePageDecoder::~CodePageDecoder() {
    for (const auto& [codePage, converter] : converters_)
        if (converter != kNoConverter)
            iconv_close(converter);
}

// Each converter is kept once, under its own code page: a code page iconv
// does not know keeps no converter and borrows Windows-1252's.
iconv_t CodePageDecoder::converter(int32_t codePage) {
    auto found = converters_.find(codePage);
    if (found == converters_.end())
        found =
            converters_.emplace(codePage, iconv_open("UTF-8", iconvName(codePage).c_str())).first;
    if (found->second != kNoConverter)
        return found->second;
    if (codePage != kCodePageWindowsLatin)
        return converter(kCodePageWindowsLatin);
    // Latin-1 is built into the C library, so some reading always remains.
    found->second = iconv_open("UTF-8", "ISO-8859-1");
    return found->second;
}

size_t CodePageDecoder::decode(int32_t codePage, std::string_view bytes, std::string& out) {
    const iconv_t cd = converter(codePage);
    if (cd == kNoConverter) {
        size_t bad = 0;
        for (char c : bytes) {
            if (static_cast<unsigned char>(c) < 0x80) {
                appendShown(out, &c, 1);
            } else {
                out += "\xEF\xBF\xBD";
                ++bad;
            }
        }
        return bad;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    size_t bad = 0;
    char buffer[256];
    while (inLeft > 0) {
        char* next = buffer;
        size_t room = sizeof buffer;
        const size_t result = iconv(cd, &in, &inLeft, &next, &room);
        const int error = errno;
        appendShown(out, buffer, size_t(next - buffer));
        if (result == size_t(-1) && error != E2BIG) {
            // Not a character, or a pair cut off at the end: one replacement
            // character for its first byte, then go on after it.
            out += "\xEF\xBF\xBD";
            ++bad;
            ++in;
            --inLeft;
        }
    }
    // Code pages with combining marks hold a letter back until they see what
    // follows it; this hands it over.
    for (;;) {
        char* next = buffer;
        size_t room = sizeof buffer;
        const size_t result = iconv(cd, nullptr, nullptr, &next, &room);
        const int error = errno;
        appendShown(out, buffer, size_t(next - buffer));
        if (result != size_t(-1) || error != E2BIG)
            break;
    }
    return bad;
}

} // namespace quendra
