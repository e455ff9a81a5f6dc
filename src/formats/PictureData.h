#pragma once

#include "formats/Picture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quendra {

enum DibCompression : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// Run-length pictures are expanded in full when first drawn, so their size is
// capped by what a screen could ever use, not by the few bytes that encode it.
constexpr int32_t kMaxRunLengthSide = 16384;
constexpr int64_t kMaxRunLengthPixels = int64_t(64) * 1024 * 1024;

// The stored form of a picture, kept close to how it was read so that it is
// written back the same way.
struct Picture::Data {
    Kind kind = Kind::Empty;
    int32_t width = 0;
    int32_t height = 0; // row count, always positive; rows are kept bottom row first
    int bitCount = 0;
    uint32_t compression = BI_RGB;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    bool coreHeader = false; // a "TBitmap" read with the 12-byte header
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    std::vector<TColor> colorTable; // entries as read, at most 256
    std::string imageBytes;         // padded rows bottom first, or run-length data as read
    std::string bitmapFileImage;    // a run-length "TBitmap" as read, written back unchanged

    mutable std::optional<std::vector<Pixel>> pixels;

    bool runLength() const { return compression == BI_RLE8 || compression == BI_RLE4; }
    // Bit fields describe pixels only at 16 and 32 bits; elsewhere the field is moot.
    bool bitFields() const {
        return compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32);
    }
};

// Bytes in one stored row: whole 32-bit words.
inline uint64_t dibRowLength(int bitCount, int64_t width) {
    return ((uint64_t(bitCount) * uint64_t(width) + 31) / 32) * 4;
}

// The masks a picture's pixels are read with: its own bit fields, else the
// defaults of its depth (5-5-5 at 16 bits, 8-8-8 deeper).
void defaultMasks(Picture::Data& data);

// Whether a run-length picture's expanded size is within the caps.
bool runLengthSizeAllowed(int64_t width, int64_t height);

// The picture as top-row-first pixels (uncompressed, bit fields or run-length).
std::vector<Pixel> decodePixels(const Picture::Data& data);

// Readers and writers of the two payloads.
Picture::Data readDib(std::string_view bytes);
Picture::Data readBitmap(std::string_view bytes);
std::string writeDib(const Picture::Data& data);
std::string writeBitmap(const Picture::Data& data);

} // namespace quendra
