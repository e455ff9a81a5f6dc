#pragma once

#include "formats/Color.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class QFont;

namespace quendra {

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles, written like the window system's sets: {fsBold, fsItalic}.
class TFontStyles {
  public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (TFontStyle s : styles)
            bits_ |= bit(s);
    }
    constexpr bool contains(TFontStyle s) const { return (bits_ & bit(s)) != 0; }
    friend bool operator==(const TFontStyles&, const TFontStyles&) = default;

  private:
    static constexpr uint8_t bit(TFontStyle s) { return uint8_t(1u << s); }
    uint8_t bits_ = 0;
};

// A font as the window system describes it: a face name, a height in pixels
// (negative: the character height without internal leading; positive: the
// whole cell height), a style set and a colour. Copying one font to another
// is the framework's font assignment.
struct TFont {
    // Heights and sizes convert at this fixed resolution whatever the screen,
    // so every machine draws the same frames.
    static constexpr int32_t PixelsPerInch = 96;

    std::string Name = "MS Sans Serif";
    int32_t Height = -11;
    TFontStyles Style;
    TColor Color = clBlack;

    // Points: -Height x 72 / PixelsPerInch, rounded half away from zero.
    int32_t Size() const;
    void setSize(int32_t points);

    friend bool operator==(const TFont&, const TFont&) = default;
};

// How glyph edges are drawn: hard-edged, every pixel the text colour or
// untouched, as the window system of the disc's time drew screen text; or
// with grey antialiasing.
enum class TextSmoothing : uint8_t { None, Grey };

// The Qt font that draws `font` on this machine: the face name mapped to an
// installed family, the pixel size taken from Height, fixed rendering options
// with the given smoothing.
QFont qtFont(const TFont& font, TextSmoothing smoothing = TextSmoothing::Grey);

} // namespace quendra
