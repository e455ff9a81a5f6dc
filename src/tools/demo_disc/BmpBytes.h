#pragma once

#include "formats/Picture.h"
#include "tools/demo_disc/Palette.h"

#include <QImage>

#include <string>

namespace quendra::demodisc {

// Windows bitmap file images (file header, 40-byte header, colour table,
// pixels bottom row first), as a paint program of the time saved them.
std::string bmp24(const QImage& image);
std::string bmp8(const IndexedImage& image);
// 8 bits per pixel, run-length encoded (compression 1).
std::string bmpRle8(const IndexedImage& image);

// The run-length data of an 8-bit picture: runs of equal pixels, literal
// stretches for the rest, an end-of-line after each row and an end-of-bitmap.
std::string encodeRle8(const IndexedImage& image);

// Image-list pictures made from a bitmap file image: a "TBitmap", or a "TDIB"
// (the same bitmap without its file header).
Picture bitmapPicture(const std::string& fileImage);
Picture dibPicture(const std::string& fileImage);

} // namespace quendra::demodisc
