// Readers of the two picture payloads: "TDIB" (a device-independent bitmap on
// its own) and "TBitmap" (a length, then a bitmap file image). Nothing read
// from the payload is trusted: every length, count and dimension is checked
// against the bytes present before anything is allocated.
#include "formats/ByteStream.h"
#include "formats/PictureData.h"

#include <cstdlib>

namespace quendra {

namespace {

constexpr const char* kDibInvalid = "DIB is invalid";
constexpr const char* kBitmapInvalid = "Bitmap image is not valid";
constexpr size_t kMaxColorEntries = 256;

bool validBitCount(int bitCount) {
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// The fields of an info header that the picture is built from.
struct DibHeader {
    int64_t width = 0;
    int64_t height = 0; // negative = rows stored top row first
    uint16_t planes = 1;
    int bitCount = 0;
    uint32_t compression = BI_RGB;
    uint32_t imageSize = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t colorsUsed = 0;
};

DibHeader readCoreHeader(ByteReader& r) {
    DibHeader h;
    h.width = r.u16();
    h.height = r.u16();
    h.planes = r.u16();
    h.bitCount = r.u16();
    return h;
}

// The 40-byte info header after its size field.
DibHeader readInfoHeader(ByteReader& r) {
    DibHeader h;
    h.width = r.i32();
    h.height = r.i32();
    h.planes = r.u16();
    h.bitCount = r.u16();
    h.compression = r.u32();
    h.imageSize = r.u32();
    h.xPelsPerMeter = r.i32();
    h.yPelsPerMeter = r.i32();
    h.colorsUsed = r.u32();
    r.u32(); // colours important
    return h;
}

void readMasks(ByteReader& r, Picture::Data& d) {
    d.redMask = r.u32();
    d.greenMask = r.u32();
    d.blueMask = r.u32();
}

// Reads `count` entries of 3 (blue, green, red) or 4 bytes; keeps the first 256.
void readColorTable(ByteReader& r, uint64_t count, int entrySize, Picture::Data& d) {
    std::string_view table = r.bytes(count * uint64_t(entrySize));
    size_t kept = size_t(std::min<uint64_t>(count, kMaxColorEntries));
    d.colorTable.reserve(kept);
    for (size_t i = 0; i < kept; ++i) {
        const char* e = table.data() + i * size_t(entrySize);
        d.colorTable.push_back(RGB(uint8_t(e[2]), uint8_t(e[1]), uint8_t(e[0])));
    }
}

// Sizes that no picture can have (nothing to show, or rows that do not fit
// the 32-bit row count) are refused outright.
bool dimensionsAllowed(const DibHeader& h) {
    return h.width > 0 && h.height != 0 && std::llabs(h.height) <= INT32_MAX &&
           h.width <= INT32_MAX;
}

void takeDimensions(const DibHeader& h, Picture::Data& d) {
    d.width = int32_t(h.width);
    d.height = int32_t(std::llabs(h.height));
    d.bitCount = h.bitCount;
    d.compression = h.compression;
    d.xPelsPerMeter = h.xPelsPerMeter;
    d.yPelsPerMeter = h.yPelsPerMeter;
}

// Rows are kept bottom row first whatever order they were stored in.
void takeRows(std::string_view rows, bool topDown, Picture::Data& d) {
    if (!topDown) {
        d.imageBytes.assign(rows);
        return;
    }
    size_t row = size_t(dibRowLength(d.bitCount, d.width));
    d.imageBytes.resize(rows.size());
    for (int32_t y = 0; y < d.height; ++y) {
        rows.substr(size_t(y) * row, row)
            .copy(d.imageBytes.data() + size_t(d.height - 1 - y) * row, row);
    }
}

// A run-length encoding must match the depth, be stored bottom-up (the
// encodings have no top-down form) and expand to a size within the caps.
bool runLengthAllowed(const DibHeader& h) {
    bool depthMatches = (h.compression == BI_RLE8 && h.bitCount == 8) ||
                        (h.compression == BI_RLE4 && h.bitCount == 4);
    return depthMatches && h.height > 0 && runLengthSizeAllowed(h.width, h.height);
}

// Writers may leave a gap before the pixels, or carry a longer colour table
// than the colours-used field counts; the file header's pixel offset then says
// where the pixels are. An offset that points back into the headers or table,
// or past the end of the image, says nothing reliable and is not followed.
void skipToPixelOffset(ByteReader& r, uint32_t pixelOffset) {
    if (pixelOffset > r.position() && pixelOffset - r.position() < r.remaining()) {
        r.skip(pixelOffset - r.position());
    }
}

bool isBitFields16(const Picture::Data& d) {
    bool rgb555 = d.redMask == 0x7C00 && d.greenMask == 0x03E0 && d.blueMask == 0x001F;
    bool rgb565 = d.redMask == 0xF800 && d.greenMask == 0x07E0 && d.blueMask == 0x001F;
    return rgb555 || rgb565;
}

} // namespace

bool runLengthSizeAllowed(int64_t width, int64_t height) {
    return width <= kMaxRunLengthSide && height <= kMaxRunLengthSide &&
           width * height <= kMaxRunLengthPixels;
}

void defaultMasks(Picture::Data& d) {
    if (d.bitFields()) {
        return;
    }
    if (d.bitCount == 16) {
        d.redMask = 0x7C00;
        d.greenMask = 0x03E0;
        d.blueMask = 0x001F;
    } else if (d.bitCount > 16) {
        d.redMask = 0xFF0000;
        d.greenMask = 0x00FF00;
        d.blueMask = 0x0000FF;
    }
}

Picture::Data readDib(std::string_view bytes) {
    ByteReader r(bytes);
    Picture::Data d;
    if (r.atEnd()) {
        return d;
    }
    if (r.remaining() < 4) {
        throw Error(kDibInvalid);
    }
    uint32_t headerSize = r.u32();
    DibHeader h;
    int entrySize = 4;
    if (headerSize == 12) {
        h = readCoreHeader(r);
        entrySize = 3;
    } else if (headerSize == 40) {
        h = readInfoHeader(r);
    } else {
        throw Error(kDibInvalid);
    }
    if (h.compression == BI_BITFIELDS) {
        readMasks(r, d);
    }
    if (!validBitCount(h.bitCount)) {
        throw Error(formatMessage("Bitcount in invalid (%d)", {std::to_string(h.bitCount)}));
    }
    if (h.bitCount == 16 && h.compression == BI_BITFIELDS && !isBitFields16(d)) {
        throw Error("PixelFormat in invalid");
    }
    if (!dimensionsAllowed(h)) {
        throw Error(kDibInvalid);
    }
    takeDimensions(h, d);
    uint64_t colorCount = h.colorsUsed;
    if (colorCount == 0 && h.bitCount <= 8) {
        colorCount = uint64_t(1) << h.bitCount;
    }
    readColorTable(r, std::min<uint64_t>(colorCount, kMaxColorEntries), entrySize, d);

    if (h.compression == BI_RGB || h.compression == BI_BITFIELDS) {
        uint64_t size = dibRowLength(d.bitCount, d.width) * uint64_t(d.height);
        takeRows(r.bytes(size), h.height < 0, d);
    } else if (h.compression == BI_RLE8 || h.compression == BI_RLE4) {
        if (!runLengthAllowed(h)) {
            throw Error(kDibInvalid);
        }
        d.imageBytes.assign(r.bytes(h.imageSize));
    } else {
        throw Error(kDibInvalid);
    }
    defaultMasks(d);
    d.kind = Picture::Kind::Dib;
    return d;
}

Picture::Data readBitmap(std::string_view bytes) {
    ByteReader payload(bytes);
    Picture::Data d;
    uint32_t length = payload.u32();
    if (length == 0) {
        return d;
    }
    std::string_view image = payload.bytes(length);
    ByteReader r(image);
    std::string_view fileHeader = r.bytes(14);
    if (fileHeader.substr(0, 2) != "BM") {
        throw Error(kBitmapInvalid);
    }
    uint32_t pixelOffset = ByteReader(fileHeader.substr(10)).u32();

    uint32_t headerSize = r.u32();
    DibHeader h;
    int entrySize = 4;
    if (headerSize == 12) {
        h = readCoreHeader(r);
        entrySize = 3;
        d.coreHeader = true;
    } else if (headerSize >= 40) {
        h = readInfoHeader(r);
        std::string_view extra = r.bytes(uint64_t(headerSize) - 40);
        // Larger headers carry the bit-field masks as their next three fields.
        if (h.compression == BI_BITFIELDS && extra.size() >= 12) {
            ByteReader masks(extra);
            readMasks(masks, d);
        }
    } else {
        throw Error(kBitmapInvalid);
    }
    bool runLength = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    if (h.planes != 1 || !validBitCount(h.bitCount) || h.compression > BI_BITFIELDS ||
        !dimensionsAllowed(h) || (runLength && !runLengthAllowed(h))) {
        throw Error(kBitmapInvalid);
    }
    takeDimensions(h, d);
    if (h.compression == BI_BITFIELDS && (h.bitCount == 16 || h.bitCount == 32)) {
        if (headerSize == 40) {
            readMasks(r, d);
        } else if (headerSize < 52) {
            throw Error(kBitmapInvalid);
        }
    }

    uint64_t colorCount = h.colorsUsed;
    if (colorCount == 0 && h.bitCount <= 8) {
        colorCount = uint64_t(1) << h.bitCount;
    }
    readColorTable(r, colorCount, entrySize, d);
    skipToPixelOffset(r, pixelOffset);

    uint64_t rowsSize = dibRowLength(d.bitCount, d.width) * uint64_t(d.height);
    uint64_t pixelCount = h.imageSize != 0 ? h.imageSize : rowsSize;
    std::string_view pixels = r.bytes(std::min<uint64_t>(pixelCount, r.remaining()));
    if (runLength) {
        d.imageBytes.assign(pixels);
        d.bitmapFileImage.assign(image);
    } else {
        if (pixels.size() < rowsSize) {
            throw Error(kBitmapInvalid);
        }
        takeRows(pixels.substr(0, size_t(rowsSize)), h.height < 0, d);
    }
    defaultMasks(d);
    d.kind = Picture::Kind::Bitmap;
    return d;
}

} // namespace quendra
