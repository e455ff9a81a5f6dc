/*
 * Picture is a handle to a shared Data record. Copies share the same Data, and moves hand it over
 * and leave the source holding a fresh empty one. The accessors read fields straight from Data.
 * pixels() decodes once and caches the result in the shared record, so copies reuse it. Reading
 * and writing a payload go through the readBitmap/readDib and writeBitmap/writeDib functions,
 * chosen by kind.
 */
#include "formats/Picture.h"

#include "formats/PictureData.h"

#include <algorithm>

namespace quendra {

Picture::Picture() : data_(std::make_shared<Data>()) {}
Picture::Picture(std::shared_ptr<Data> data) : data_(std::move(data)) {}
Picture::~Picture() = default;
Picture::Picture(const Picture&) = default;
Picture& Picture::operator=(const Picture&) = default;
// A moved-from picture is empty, never null.
Picture::Picture(Picture&& other) noexcept : data_(std::move(other.data_)) {
    other.data_ = std::make_shared<Data>();
}
// The self-check matters: without it, the data just taken would be replaced by an empty record.
Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        data_ = std::move(other.data_);
        other.data_ = std::make_shared<Data>();
    }
    return *this;
}

Picture::Kind Picture::kind() const {
    return data_->kind;
}

bool Picture::empty() const {
    return data_->kind == Kind::Empty;
}

// An empty picture gives an empty name.
std::string Picture::className() const {
    switch (data_->kind) {
    case Kind::Bitmap:
        return "TBitmap";
    case Kind::Dib:
        return "TDIB";
    case Kind::Empty:
        break;
    }
    return {};
}

int32_t Picture::width() const {
    return data_->width;
}

int32_t Picture::height() const {
    return data_->height;
}

int Picture::bitCount() const {
    return data_->bitCount;
}

bool Picture::runLength() const {
    return data_->runLength();
}

std::vector<TColor> Picture::palette() const {
    // Pictures deeper than 8 bits have no table, so the result is empty.
    if (data_->kind == Kind::Empty || data_->bitCount > 8) {
        return {};
    }
    std::vector<TColor> colors(data_->colorTable);
    // A "TDIB" always holds a full table; the entries past its colour count are black.
    if (data_->kind == Kind::Dib) {
        colors.resize(256, clBlack);
    }
    return colors;
}

const std::vector<Pixel>& Picture::pixels() const {
    // The decoded pixels are stored in the shared Data, so every copy of this picture sees the
    // cache after the first call.
    if (!data_->pixels) {
        data_->pixels = decodePixels(*data_);
    }
    return *data_->pixels;
}

// A zero or negative side gives an empty picture. Pixels missing from the vector are written as 0.
Picture Picture::bitmapFromPixels(int32_t width, int32_t height, const std::vector<Pixel>& pixels) {
    if (width <= 0 || height <= 0) {
        return Picture();
    }
    auto data = std::make_shared<Data>();
    data->kind = Kind::Bitmap;
    data->width = width;
    data->height = height;
    data->bitCount = 24;
    // Rows are padded to 4 bytes: width 3 needs 9 bytes and is stored in 12.
    size_t row = size_t(dibRowLength(24, width));
    data->imageBytes.assign(row * size_t(height), '\0');
    for (int32_t y = 0; y < height; ++y) {
        // Row y is stored at height-1-y, because stored rows run bottom first.
        char* out = data->imageBytes.data() + size_t(height - 1 - y) * row;
        for (int32_t x = 0; x < width; ++x) {
            size_t at = size_t(y) * size_t(width) + size_t(x);
            Pixel p = at < pixels.size() ? pixels[at] : 0;
            // Each pixel is written low byte first: blue, green, red.
            out[3 * x] = char(p & 0xFF);
            out[3 * x + 1] = char((p >> 8) & 0xFF);
            out[3 * x + 2] = char((p >> 16) & 0xFF);
        }
    }
    defaultMasks(*data);
    return Picture(std::move(data));
}

Picture Picture::readBitmapPayload(std::string_view bytes) {
    return Picture(std::make_shared<Data>(readBitmap(bytes)));
}

Picture Picture::readDibPayload(std::string_view bytes) {
    return Picture(std::make_shared<Data>(readDib(bytes)));
}

std::string Picture::writePayload() const {
    switch (data_->kind) {
    case Kind::Bitmap:
        return writeBitmap(*data_);
    case Kind::Dib:
        return writeDib(*data_);
    case Kind::Empty:
        break;
    }
    return {};
}

} // namespace quendra
