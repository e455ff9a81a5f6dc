#pragma once

#include "gfx/Fonts.h"

#include <cstdint>

namespace quendra {

// The fonts of the main form's hidden controls as the form stores them. Each
// call answers a fresh copy, so whoever draws with one starts from the stored
// font every time.

// The window text colour of the desktop scheme, the controls' font colour.
inline constexpr TColor kWindowTextColor = 0x80000008;

// The disc data list box `source`: its height is the line height of the panel
// texts.
inline TFont sourceFont() {
    TFont font;
    font.Name = "MS Sans Serif";
    font.Height = -11;
    font.Style = {fsBold};
    font.Color = kWindowTextColor;
    return font;
}

// The hidden memo `Memo1`, whose face draws the large titles.
inline TFont memo1Font() {
    TFont font;
    font.Name = "Arial";
    font.Height = -53;
    font.Style = {fsBold};
    font.Color = kWindowTextColor;
    return font;
}

// The menu row list box `menusource`: rows 9 pixels apart.
inline TFont menusourceFont() {
    TFont font;
    font.Name = "Small Fonts";
    font.Height = -9;
    font.Color = kWindowTextColor;
    return font;
}

// One menu line: Size x PixelsPerInch div 72 (9 for the 7-point menu font).
inline int32_t menuLine(const TFont& font) {
    return font.Size() * TFont::PixelsPerInch / 72;
}

// The same without rounding (9 1/3 for the 7-point menu font): the height per
// row that the drop-down box must reach, and that the pointer test uses.
inline double menuLineExact(const TFont& font) {
    return double(font.Size()) * TFont::PixelsPerInch / 72.0;
}

} // namespace quendra
