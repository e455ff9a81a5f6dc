#pragma once

#include <cstdint>

namespace quendra {

// A colour value as stored in the disc's files and passed to drawing calls:
// $00BBGGRR, red in the low byte. A high byte of $80 names a system colour.
using TColor = uint32_t;

// A surface pixel: 32-bit XRGB, $00RRGGBB. The top byte carries nothing and is
// ignored wherever pixels are compared or mixed (the text rasteriser sets it).
using Pixel = uint32_t;

constexpr Pixel kPixelMask = 0x00FFFFFF;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clMenuOrange = 0x3D76FC;
constexpr TColor clBlueGlow = 0x800000;
constexpr TColor clNone = 0x1FFFFFFF;

constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

// A system colour ($80000000 + index) resolved through a fixed table of the
// classic desktop scheme; any other value keeps its low 24 bits.
TColor resolveColor(TColor color);

// The one conversion from a colour value to a pixel value, used for keys and
// for every picture pixel loaded into a surface.
constexpr Pixel pixelFromRGB(uint8_t r, uint8_t g, uint8_t b) {
    return (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}
Pixel ColorMatch(TColor color);

// The colour value of a pixel (the reverse of ColorMatch for plain colours).
TColor colorFromPixel(Pixel p);

} // namespace quendra
