#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

namespace quendra::demodisc {

// An 8-bit picture: one palette index per pixel, top row first.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
    std::array<QRgb, 256> palette{};

    uint8_t at(int x, int y) const { return indices[static_cast<size_t>(y) * width + x]; }
};

// The one palette of every 8-bit picture and GIF on the disc: a 6 x 7 x 6
// colour cube (indices 0 to 251), three greys, and a last entry that GIFs use
// as their transparent index.
const std::array<QRgb, 256>& discPalette();

inline constexpr uint8_t kTransparentIndex = 255;
// The cube's index of clFuchsia, the key colour of shaped pictures.
inline constexpr uint8_t kFuchsiaIndex = 5 * 42 + 0 * 6 + 5;

enum class Dither { None, Ordered };

// Maps a picture onto the disc palette. Ordered dithering keeps gradients
// smooth; pure fuchsia keys stay exact and no other colour is rounded onto the
// key. With an alpha channel, pixels below half opacity become the
// transparent index.
IndexedImage quantise(const QImage& image, Dither dither);

// The picture an indexed image shows, as 32-bit RGB (transparent index: fuchsia).
QImage toImage(const IndexedImage& image);

} // namespace quendra::demodisc
