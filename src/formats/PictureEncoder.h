#pragma once

#include "formats/Picture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quendra {

// A picture of at most 256 colours: its colour table and one table index per
// pixel, top row first.
struct IndexedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<TColor> colors;
    std::vector<uint8_t> indices;
};

// The colours of `pixels` (top row first) in order of first use; nothing when
// there are more than 256.
std::optional<IndexedImage> indexedFromPixels(int32_t width, int32_t height,
                                              const std::vector<Pixel>& pixels);

// An 8-bit "TBitmap" with a full 256-entry colour table, laid out as the
// disc's own image lists store their artwork.
Picture bitmap8FromIndexed(const IndexedImage& image);

// An 8-bit "TDIB", uncompressed or run-length encoded (RLE8).
Picture dib8FromIndexed(const IndexedImage& image, bool runLength);

// RLE8 data of the rows (top row first given, bottom row first written),
// each row closed by an end of line and the last by the end of the picture.
std::string encodeRle8(int32_t width, int32_t height, const std::vector<uint8_t>& indices);

} // namespace quendra
