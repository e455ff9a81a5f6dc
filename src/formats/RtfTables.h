#pragma once

#include "formats/RtfCodePages.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// The font table of a rich-text document, filled as the reader meets it:
// each font's face and the code page its text is in.
class RtfFontTable {
  public:
    struct Font {
        // UTF-8.
        std::string face;
        // 0 when the font's character set names no code page of its own.
        int32_t codePage = 0;
    };

    // Face names are decoded in their own font's code page, else `documentCodePage`.
    RtfFontTable(CodePageDecoder& decoder, const int32_t& documentCodePage)
        : decoder_(decoder), documentCodePage_(documentCodePage) {}

    // \fN starts a font; \fcharsetN and \cpgN give its code page.
    void word(std::string_view name, std::optional<int32_t> parameter);
    // A byte of the face name; ';' ends it.
    void character(unsigned char c);
    // The end of the table or of a font's group.
    void endGroup() { commit(); }

    const Font* find(int32_t number) const;

  private:
    void commit();

    CodePageDecoder& decoder_;
    const int32_t& documentCodePage_;
    std::map<int32_t, Font> fonts_;
    int32_t font_ = -1;
    int32_t charsetCodePage_ = 0;
    int32_t codePage_ = 0;
    std::string name_;
};

// The colour table: \redN\greenN\blueN; entries, an entry without them the
// text's own colour.
class RtfColourTable {
  public:
    void word(std::string_view name, std::optional<int32_t> parameter);
    void character(unsigned char c);

    // The colour of entry `index` as $RRGGBB; none for the text's own colour
    // or an index the table does not hold.
    std::optional<uint32_t> colour(std::optional<int32_t> index) const;

  private:
    std::vector<std::optional<uint32_t>> colours_;
    int32_t red_ = 0, green_ = 0, blue_ = 0;
    bool given_ = false;
};

} // namespace quendra
