#pragma once

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace quendra {

// Code pages by their Windows numbers.
constexpr int32_t kCodePageDos = 437;
constexpr int32_t kCodePageDosLatin = 850;
constexpr int32_t kCodePageWindowsLatin = 1252;
constexpr int32_t kCodePageMacRoman = 10000;
constexpr int32_t kCodePageUtf8 = 65001;

// The code page of a font's character set number, or 0 for the sets that name
// none (ANSI, default, symbol) and so take the document's code page.
int32_t codePageOfCharset(int32_t charset);

// Whether a character of the code page may take two bytes.
bool isMultiByteCodePage(int32_t codePage);

// Turns 8-bit text of a code page into UTF-8 through iconv, keeping one
// converter per code page. A byte that is no character of its code page
// (or the lead byte of a cut-off pair) becomes U+FFFD; control characters
// other than tab are left out. A code page iconv does not know is read as
// Windows-1252.
class CodePageDecoder {
  public:
    CodePageDecoder() = default;
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;
    ~CodePageDecoder();

    // Appends the text of `bytes` to `out`; returns how many bytes were no character.
    size_t decode(int32_t codePage, std::string_view bytes, std::string& out);

  private:
    iconv_t converter(int32_t codePage);

    std::map<int32_t, iconv_t> converters_;
};

} // namespace quendra
