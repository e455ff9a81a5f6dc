/*
 * Holds a GIF picture's on-screen state as one XRGB buffer plus an optional opacity mask, both the
 * picture's size. Callers compose a frame, dispose it before composing the next, and clear to
 * start a pass over. For disposal 3, compose saves the covered area; only one save is kept at a
 * time, tagged with its frame index.
 */
#include "gif/GifComposite.h"

#include <algorithm>

namespace quendra {

GifComposite::GifComposite(const GifPicture& picture)
    : picture_(picture), width_(picture.width), height_(picture.height),
      pixels_(size_t(width_) * size_t(height_), 0) {
    if (picture.transparent)
        mask_.assign(pixels_.size(), 0);
}

// Only the right and bottom edges are cut. A frame at left 10, width 20 on a composite 25 wide
// spans columns 10 to 25, which is 15 pixels; a frame starting past an edge spans none.
GifComposite::Span GifComposite::spanOf(const GifFrame& frame) const {
    return {std::min(frame.left, width_), std::min(frame.top, height_),
            std::min(frame.left + frame.width, width_),
            std::min(frame.top + frame.height, height_)};
}

void GifComposite::compose(int index) {
    const GifFrame& frame = picture_.frames[size_t(index)];
    const Span span = spanOf(frame);
    const int spanWidth = span.right - span.left;

    if (frame.disposal == 3) {
        // The save is packed spanWidth pixels a row, which is how dispose finds row y at (y -
        // span.top) * spanWidth.
        savedFrame_ = index;
        savedPixels_.clear();
        savedMask_.clear();
        for (int y = span.top; y < span.bottom; ++y) {
            const size_t at = size_t(y) * size_t(width_) + size_t(span.left);
            savedPixels_.insert(savedPixels_.end(), pixels_.begin() + at,
                                pixels_.begin() + at + spanWidth);
            if (hasMask())
                savedMask_.insert(savedMask_.end(), mask_.begin() + at,
                                  mask_.begin() + at + spanWidth);
        }
    }

    for (int y = span.top; y < span.bottom; ++y) {
        const uint8_t* source = frame.indexes.data() + size_t(y - frame.top) * size_t(frame.width);
        const size_t at = size_t(y) * size_t(width_) + size_t(span.left);
        uint32_t* target = pixels_.data() + at;
        uint8_t* targetMask = hasMask() ? mask_.data() + at : nullptr;
        for (int x = 0; x < spanWidth; ++x) {
            const uint8_t colorIndex = source[x];
            // Transparent pixels leave colour and mask alone, so what lies beneath shows through.
            if (frame.transparent && colorIndex == frame.transparentIndex)
                continue;
            target[x] = frame.colors[colorIndex];
            if (targetMask != nullptr)
                targetMask[x] = 1;
        }
    }
}

void GifComposite::dispose(int index) {
    const GifFrame& frame = picture_.frames[size_t(index)];
    const Span span = spanOf(frame);
    const int spanWidth = span.right - span.left;
    if (frame.disposal == 0 || frame.disposal == 1)
        return;
    if (frame.disposal == 3) {
        // Only the last disposal-3 frame composed owns the save; any other index leaves the area
        // as it is.
        if (savedFrame_ != index)
            return;
        for (int y = span.top; y < span.bottom; ++y) {
            const size_t row = size_t(y - span.top) * size_t(spanWidth);
            const size_t at = size_t(y) * size_t(width_) + size_t(span.left);
            std::copy_n(savedPixels_.begin() + row, spanWidth, pixels_.begin() + at);
            if (hasMask())
                std::copy_n(savedMask_.begin() + row, spanWidth, mask_.begin() + at);
        }
        return;
    }
    for (int y = span.top; y < span.bottom; ++y) {
        const size_t at = size_t(y) * size_t(width_) + size_t(span.left);
        std::fill_n(pixels_.begin() + at, spanWidth, 0u);
        if (hasMask())
            std::fill_n(mask_.begin() + at, spanWidth, uint8_t(0));
    }
}

void GifComposite::clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0u);
    std::fill(mask_.begin(), mask_.end(), uint8_t(0));
    // Dropping the save stops a disposal-3 frame of the previous pass from restoring pixels from
    // before the clear.
    savedFrame_ = -1;
}

} // namespace quendra
