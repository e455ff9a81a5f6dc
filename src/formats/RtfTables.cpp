/*
 * Builds the font and colour tables from the control words and bytes the reader passes on while
 * inside those destinations. In the font table, \fN starts an entry and the face bytes gather
 * until ';' or the end of the font's group; commit then decodes them in the font's code page (\cpg
 * before \fcharset, else the document's) and stores the face under its number. In the colour
 * table, \red, \green and \blue set the parts of an entry and each ';' appends it.
 */
#include "formats/RtfTables.h"

#include <algorithm>

namespace quendra {

namespace {
// Font names longer than this are cut; no real face name comes near it.
constexpr size_t kMaxFaceName = 255;
} // namespace

void RtfFontTable::word(std::string_view name, std::optional<int32_t> parameter) {
    // The font before it is committed first, so a face that lacked its ';' is still kept.
    if (name == "f" && parameter) {
        commit();
        font_ = *parameter;
        charsetCodePage_ = 0;
        codePage_ = 0;
    } else if (name == "fcharset" && parameter) {
        charsetCodePage_ = codePageOfCharset(*parameter);
    } else if (name == "cpg" && parameter && *parameter > 0) {
        codePage_ = *parameter;
    }
}

void RtfFontTable::character(unsigned char c) {
    if (c == ';')
        commit();
    else if (name_.size() < kMaxFaceName && c >= 0x20)
        name_ += char(c);
}

const RtfFontTable::Font* RtfFontTable::find(int32_t number) const {
    auto found = fonts_.find(number);
    return found == fonts_.end() ? nullptr : &found->second;
}

// Leading and trailing spaces are trimmed, so " Arial ;" gives "Arial". A new font with an empty
// name is stored with an empty face and keeps its code page.
void RtfFontTable::commit() {
    const int32_t codePage = codePage_ > 0 ? codePage_ : charsetCodePage_;
    std::string name;
    decoder_.decode(codePage > 0 ? codePage : documentCodePage_, name_, name);
    name_.clear();
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    const size_t start = name.find_first_not_of(' ');
    // A font's group closes after the ';' that already named it.
    if (font_ < 0 || (start == std::string::npos && fonts_.contains(font_)))
        return;
    fonts_[font_] = Font{start == std::string::npos ? std::string() : name.substr(start), codePage};
}

void RtfColourTable::word(std::string_view name, std::optional<int32_t> parameter) {
    // Parts are clamped to 0..255; a bare \red reads as 0.
    const int32_t value = std::clamp(parameter.value_or(0), 0, 255);
    if (name == "red")
        red_ = value;
    else if (name == "green")
        green_ = value;
    else if (name == "blue")
        blue_ = value;
    else
        return;
    given_ = true;
}

void RtfColourTable::character(unsigned char c) {
    if (c != ';')
        return;
    // \red255\green0\blue0; gives 0xFF0000; an entry with no parts, such as a leading ';', gives
    // no colour.
    colours_.push_back(given_ ? std::optional<uint32_t>(uint32_t(red_) << 16 |
                                                        uint32_t(green_) << 8 | uint32_t(blue_))
                              : std::nullopt);
    red_ = green_ = blue_ = 0;
    given_ = false;
}

std::optional<uint32_t> RtfColourTable::colour(std::optional<int32_t> index) const {
    if (!index || *index < 0 || size_t(*index) >= colours_.size())
        return std::nullopt;
    return colours_[size_t(*index)];
}

} // namespace quendra
