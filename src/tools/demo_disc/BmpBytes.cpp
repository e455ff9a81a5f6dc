/*
 * Assembles Windows BMP files as byte strings: 24-bit, 8-bit indexed and 8-bit RLE8. It also wraps
 * such bytes into Picture objects. fileImage writes the 14-byte file header and the 40-byte info
 * header, then appends the colour table and pixel bytes. Every multi-byte field goes out
 * little-endian through put16 and put32, and pixel rows are stored bottom row first.
 */
#include "tools/demo_disc/BmpBytes.h"

#include <cstdint>

namespace quendra::demodisc {

namespace {

// Low byte first, as BMP headers need.
void put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPixelsPerMetre = 3780; // 96 dpi

std::string fileImage(int width, int height, int bitCount, uint32_t compression,
                      const std::string& colourTable, const std::string& pixels) {
    // The pixel data starts after both headers and the table; a 256-entry table of 4 bytes each
    // gives 14 + 40 + 1024 = 1078.
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + uint32_t(colourTable.size());
    std::string s = "BM";
    // The total file size.
    put32(s, offset + uint32_t(pixels.size()));
    // Both reserved 16-bit fields are zero.
    put32(s, 0);
    put32(s, offset);
    put32(s, kInfoHeaderSize);
    put32(s, uint32_t(width));
    // A positive height marks the rows as stored bottom-up.
    put32(s, uint32_t(height));
    // One colour plane.
    put16(s, 1);
    put16(s, uint32_t(bitCount));
    // 0 means uncompressed and 1 means RLE8.
    put32(s, compression);
    put32(s, uint32_t(pixels.size()));
    put32(s, kPixelsPerMetre);
    put32(s, kPixelsPerMetre);
    // The colours-used field is 256 for every image of 8 bits or fewer, whatever the palette's
    // size, and 0 for 24-bit.
    put32(s, bitCount <= 8 ? 256 : 0);
    put32(s, 0);
    return s + colourTable + pixels;
}

// Each entry is stored as blue, green, red and then a zero byte.
std::string colourTable(const IndexedImage& image) {
    std::string table;
    for (QRgb c : image.palette) {
        table.push_back(static_cast<char>(qBlue(c)));
        table.push_back(static_cast<char>(qGreen(c)));
        table.push_back(static_cast<char>(qRed(c)));
        table.push_back(0);
    }
    return table;
}

int rowBytes(int width, int bitCount) {
    // Each row is rounded up to whole 4-byte words. At 143 px and 24 bits: (3432 + 31) / 32 = 108
    // words, or 432 bytes, which is 429 pixel bytes plus 3 padding.
    return ((bitCount * width + 31) / 32) * 4;
}

// Length of the run of equal pixels starting at x (at most 255).
int runLength(const uint8_t* row, int x, int width) {
    // Runs are capped at 255 because the count is a single byte.
    int n = 1;
    while (x + n < width && n < 255 && row[x + n] == row[x])
        ++n;
    return n;
}

void encodeRow(std::string& out, const uint8_t* row, int width) {
    int x = 0;
    while (x < width) {
        int run = runLength(row, x, width);
        // Encoded mode: a count byte, then the repeated index.
        if (run >= 3) {
            out.push_back(static_cast<char>(run));
            out.push_back(static_cast<char>(row[x]));
            x += run;
            continue;
        }
        // A literal stretch lasts until the next run worth encoding.
        int end = x;
        // The literal stretch grows until a run of 3 or more starts, or until it reaches 255
        // bytes.
        while (end < width && end - x < 255 && runLength(row, end, width) < 3)
            ++end;
        int count = end - x;
        // Absolute mode with count 1 or 2 would read as an end-of-line or delta escape, so such
        // short stretches are written as runs of 1. For the row 5,5,5,5,7,8,9,9 the output is 4,5
        // then 0,4,7,8,9,9.
        if (count < 3) {
            for (; x < end; ++x) {
                out.push_back(1);
                out.push_back(static_cast<char>(row[x]));
            }
            continue;
        }
        out.push_back(0);
        out.push_back(static_cast<char>(count));
        out.append(reinterpret_cast<const char*>(row + x), static_cast<size_t>(count));
        // Absolute data is padded to an even length.
        if (count % 2 != 0)
            out.push_back(0);
        x = end;
    }
}

} // namespace

std::string bmp24(const QImage& image) {
    // RGB32 gives every pixel a fixed 4 bytes to read.
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    const int stride = rowBytes(src.width(), 24);
    std::string pixels;
    pixels.reserve(static_cast<size_t>(stride) * src.height());
    for (int y = src.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            pixels.push_back(static_cast<char>(qBlue(row[x])));
            pixels.push_back(static_cast<char>(qGreen(row[x])));
            pixels.push_back(static_cast<char>(qRed(row[x])));
        }
        pixels.append(static_cast<size_t>(stride - 3 * src.width()), '\0');
    }
    // No colour table and no compression.
    return fileImage(src.width(), src.height(), 24, 0, {}, pixels);
}

std::string bmp8(const IndexedImage& image) {
    const int stride = rowBytes(image.width, 8);
    std::string pixels;
    pixels.reserve(static_cast<size_t>(stride) * image.height);
    for (int y = image.height - 1; y >= 0; --y) {
        // Indices are row-major, `width` bytes per row; the stride padding follows each row.
        pixels.append(reinterpret_cast<const char*>(&image.indices[size_t(y) * image.width]),
                      static_cast<size_t>(image.width));
        pixels.append(static_cast<size_t>(stride - image.width), '\0');
    }
    return fileImage(image.width, image.height, 8, 0, colourTable(image), pixels);
}

std::string encodeRle8(const IndexedImage& image) {
    std::string out;
    for (int y = image.height - 1; y >= 0; --y) {
        encodeRow(out, &image.indices[size_t(y) * image.width], image.width);
        // An end-of-line escape (0, 0) goes between rows. It is left out after the last row, where
        // the end-of-bitmap escape (0, 1) follows instead.
        if (y > 0) {
            out.push_back(0);
            out.push_back(0);
        }
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

std::string bmpRle8(const IndexedImage& image) {
    return fileImage(image.width, image.height, 8, 1, colourTable(image), encodeRle8(image));
}

Picture bitmapPicture(const std::string& fileImage) {
    std::string payload;
    // The file bytes are prefixed with their length as a 32-bit little-endian value.
    put32(payload, uint32_t(fileImage.size()));
    return Picture::readBitmapPayload(payload + fileImage);
}

Picture dibPicture(const std::string& fileImage) {
    // Only the 14-byte file header is dropped, so the payload starts at the info header.
    return Picture::readDibPayload(std::string_view(fileImage).substr(kFileHeaderSize));
}

} // namespace quendra::demodisc
