// Writers of the two picture payloads. A picture that was read run-length
// encoded keeps its encoded bytes; everything else is laid out afresh from
// the stored rows, so what this writes reads back to the same picture and
// writes again to the same bytes.
#include "formats/ByteStream.h"
#include "formats/PictureData.h"

namespace quendra {

namespace {

// Header sizes counted into the pixel offset: file header, info header, core header, and the three
// 32-bit bit-field masks.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kMasksSize = 12;

void writeMasks(ByteWriter& w, const Picture::Data& d) {
    w.u32(d.redMask);
    w.u32(d.greenMask);
    w.u32(d.blueMask);
}

// Each $00BBGGRR value goes out as blue, green, red, plus a zero byte in the four-byte form;
// positions past the table's end are written black, so writeDib can pad a short table.
void writeColorEntries(ByteWriter& w, const std::vector<TColor>& colors, size_t count,
                       bool withReserved) {
    for (size_t i = 0; i < count; ++i) {
        TColor c = i < colors.size() ? colors[i] : clBlack;
        w.u8(uint8_t(c >> 16));
        w.u8(uint8_t(c >> 8));
        w.u8(uint8_t(c));
        if (withReserved) {
            w.u8(0);
        }
    }
}

void writeFileHeader(ByteWriter& w, uint32_t fileSize, uint32_t pixelOffset) {
    w.bytes("BM");
    w.u32(fileSize);
    w.u16(0);
    w.u16(0);
    w.u32(pixelOffset);
}

// The pixel offset is 14 + 12 + 3 per colour, e.g. 14 + 12 + 768 = 794 for 256 colours; the file
// size adds the stored row bytes.
std::string coreBitmapImage(const Picture::Data& d) {
    uint32_t tableSize = uint32_t(d.colorTable.size()) * 3;
    uint32_t pixelOffset = kFileHeaderSize + kCoreHeaderSize + tableSize;
    ByteWriter w;
    writeFileHeader(w, pixelOffset + uint32_t(d.imageBytes.size()), pixelOffset);
    w.u32(kCoreHeaderSize);
    w.u16(uint16_t(d.width));
    w.u16(uint16_t(d.height));
    w.u16(1);
    w.u16(uint16_t(d.bitCount));
    writeColorEntries(w, d.colorTable, d.colorTable.size(), false);
    w.bytes(d.imageBytes);
    return std::move(w.str());
}

// Masks are written only when the picture already counts as bit-field; colours-used is the kept
// table size and the image size is the stored row bytes.
std::string infoBitmapImage(const Picture::Data& d) {
    bool masks = d.bitFields();
    uint32_t tableSize = uint32_t(d.colorTable.size()) * 4;
    uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + (masks ? kMasksSize : 0) + tableSize;
    ByteWriter w;
    writeFileHeader(w, pixelOffset + uint32_t(d.imageBytes.size()), pixelOffset);
    w.u32(kInfoHeaderSize);
    w.i32(d.width);
    w.i32(d.height);
    w.u16(1);
    w.u16(uint16_t(d.bitCount));
    w.u32(masks ? BI_BITFIELDS : BI_RGB);
    w.u32(uint32_t(d.imageBytes.size()));
    w.i32(d.xPelsPerMeter);
    w.i32(d.yPelsPerMeter);
    w.u32(uint32_t(d.colorTable.size()));
    w.u32(0);
    if (masks) {
        writeMasks(w, d);
    }
    writeColorEntries(w, d.colorTable, d.colorTable.size(), true);
    w.bytes(d.imageBytes);
    return std::move(w.str());
}

} // namespace

std::string writeDib(const Picture::Data& d) {
    if (d.kind == Picture::Kind::Empty) {
        return {};
    }
    // Unencoded 16- and 32-bit pictures are written with bit-field masks, other depths as plain
    // RGB; the resolution and colour-count fields are written as zero.
    bool masks = d.bitCount == 16 || d.bitCount == 32;
    uint32_t compression = d.runLength() ? d.compression : (masks ? BI_BITFIELDS : BI_RGB);
    ByteWriter w;
    w.u32(kInfoHeaderSize);
    w.i32(d.width);
    w.i32(d.height);
    w.u16(1);
    w.u16(uint16_t(d.bitCount));
    w.u32(compression);
    w.u32(uint32_t(d.imageBytes.size()));
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    if (compression == BI_BITFIELDS) {
        writeMasks(w, d);
    }
    // Because colours-used is zero, a reader expects 2^bitCount entries, so depths up to 8 always
    // get the full table.
    if (d.bitCount <= 8) {
        writeColorEntries(w, d.colorTable, size_t(1) << d.bitCount, true);
    }
    w.bytes(d.imageBytes);
    return std::move(w.str());
}

std::string writeBitmap(const Picture::Data& d) {
    if (d.kind == Picture::Kind::Empty) {
        return {};
    }
    // A run-length picture reuses the whole file image kept when it was read; the payload is the
    // image's 32-bit length followed by the image.
    std::string image = d.runLength()  ? d.bitmapFileImage
                        : d.coreHeader ? coreBitmapImage(d)
                                       : infoBitmapImage(d);
    ByteWriter w;
    w.u32(uint32_t(image.size()));
    w.bytes(image);
    return std::move(w.str());
}

} // namespace quendra
