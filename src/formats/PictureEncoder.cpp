/*
 * Turns pixels into 8-bit indexed pictures. indexedFromPixels builds the colour table and indexes.
 * bitmap8FromIndexed and dib8FromIndexed then lay those out as a payload byte image and read it
 * back through Picture's payload readers, so the result is built by the same code that loads
 * files. Both always write a full 256-entry table after a 40-byte info header. Only the DIB form
 * can carry RLE8 data, made by encodeRle8 from the index rows.
 */
#include "formats/PictureEncoder.h"

#include "formats/ByteStream.h"
#include "formats/PictureData.h"

#include <unordered_map>

namespace quendra {

namespace {

constexpr uint32_t kTableEntries = 256;
constexpr uint32_t kHeadersSize = 14 + 40;

// Padded rows, bottom row first.
std::string storedRows(const IndexedImage& image) {
    // Width 5 gives ((8 * 5 + 31) / 32) * 4 = 8 bytes per row, of which 3 are padding.
    size_t row = size_t(dibRowLength(8, image.width));
    std::string rows(row * size_t(image.height), '\0');
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* src = image.indices.data() + size_t(y) * size_t(image.width);
        std::copy(src, src + image.width, rows.data() + size_t(image.height - 1 - y) * row);
    }
    return rows;
}

// Writes a 40-byte info header for 8 bits per pixel. The height is positive, which marks the rows
// as bottom first. Resolution and important-colour count are 0.
void writeInfoHeader(ByteWriter& w, const IndexedImage& image, uint32_t compression,
                     uint32_t imageSize, uint32_t colorsUsed) {
    w.u32(40);
    w.i32(image.width);
    w.i32(image.height);
    w.u16(1);
    w.u16(8);
    w.u32(compression);
    w.u32(imageSize);
    w.u32(0);
    w.u32(0);
    w.u32(colorsUsed);
    w.u32(0);
}

void writeFullTable(ByteWriter& w, const std::vector<TColor>& colors) {
    for (uint32_t i = 0; i < kTableEntries; ++i) {
        TColor c = i < colors.size() ? colors[i] : clBlack;
        // Each entry goes out as blue, green, red, then a zero byte. Missing entries are black.
        w.u8(uint8_t(c >> 16));
        w.u8(uint8_t(c >> 8));
        w.u8(uint8_t(c));
        w.u8(0);
    }
}

// Each row becomes pairs of count and index, or literal groups. Row 5 5 5 7 8 9 9 gives 03 05, 01
// 07, 01 08, 02 09.
void encodeRow(ByteWriter& w, const uint8_t* row, int32_t width) {
    int32_t x = 0;
    while (x < width) {
        int32_t run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x]) {
            ++run;
        }
        if (run >= 2) {
            w.u8(uint8_t(run));
            w.u8(row[x]);
            x += run;
            continue;
        }
        // Literal pixels up to where the next run of two starts.
        int32_t count = 0;
        // The scan stops before a pair of equal pixels. Because run was 1 here, count is at least
        // 1.
        while (x + count < width && count < 255 &&
               !(x + count + 1 < width && row[x + count] == row[x + count + 1])) {
            ++count;
        }
        // Literal groups of 3 or more start with 0 and are padded to an even length. One or two
        // literals go out as runs of one instead, because a 0 followed by 1 or 2 would read as an
        // escape.
        if (count >= 3) {
            w.u8(0);
            w.u8(uint8_t(count));
            w.bytes(std::string_view(reinterpret_cast<const char*>(row + x), size_t(count)));
            if (count % 2 != 0) {
                w.u8(0);
            }
        } else {
            for (int32_t k = 0; k < count; ++k) {
                w.u8(1);
                w.u8(row[x + k]);
            }
        }
        x += count;
    }
}

} // namespace

// Colours get indexes in the order they first appear. A 257th distinct colour fails the whole
// conversion. Pixels missing from the vector count as 0.
std::optional<IndexedImage> indexedFromPixels(int32_t width, int32_t height,
                                              const std::vector<Pixel>& pixels) {
    IndexedImage image{width, height, {}, {}};
    size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    image.indices.reserve(count);
    std::unordered_map<Pixel, uint8_t> indexOf;
    for (size_t i = 0; i < count; ++i) {
        Pixel p = (i < pixels.size() ? pixels[i] : 0) & kPixelMask;
        auto found = indexOf.find(p);
        if (found == indexOf.end()) {
            if (image.colors.size() == kTableEntries) {
                return std::nullopt;
            }
            found = indexOf.emplace(p, uint8_t(image.colors.size())).first;
            image.colors.push_back(colorFromPixel(p));
        }
        image.indices.push_back(found->second);
    }
    return image;
}

// Rows go out bottom first. Each ends with 0 0, except the last, which ends with 0 1.
std::string encodeRle8(int32_t width, int32_t height, const std::vector<uint8_t>& indices) {
    ByteWriter w;
    for (int32_t y = height - 1; y >= 0; --y) {
        encodeRow(w, indices.data() + size_t(y) * size_t(width), width);
        w.u8(0);
        w.u8(y == 0 ? 1 : 0);
    }
    return std::move(w.str());
}

Picture bitmap8FromIndexed(const IndexedImage& image) {
    std::string rows = storedRows(image);
    uint32_t pixelOffset = kHeadersSize + kTableEntries * 4;
    ByteWriter w;
    // This leading value equals the size of the file image that follows: 14 + 40 + 1024 + rows.
    w.u32(pixelOffset + uint32_t(rows.size()));
    w.bytes("BM");
    w.u32(pixelOffset + uint32_t(rows.size()));
    w.u32(0);
    w.u32(pixelOffset);
    writeInfoHeader(w, image, BI_RGB, uint32_t(rows.size()), kTableEntries);
    writeFullTable(w, image.colors);
    w.bytes(rows);
    return Picture::readBitmapPayload(w.str());
}

Picture dib8FromIndexed(const IndexedImage& image, bool runLength) {
    std::string data =
        runLength ? encodeRle8(image.width, image.height, image.indices) : storedRows(image);
    ByteWriter w;
    writeInfoHeader(w, image, runLength ? BI_RLE8 : BI_RGB, uint32_t(data.size()), 0);
    writeFullTable(w, image.colors);
    w.bytes(data);
    return Picture::readDibPayload(w.str());
}

} // namespace quendra
