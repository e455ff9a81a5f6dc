#pragma once

#include "formats/Gif.h"

#include <cstdint>
#include <vector>

namespace quendra {

// The picture as it stands on screen: frames composed one over the other with
// their transparency, and taken away again by their disposal methods.
class GifComposite {
  public:
    // Black, with an all-transparent mask when any frame of `picture` is
    // transparent. The picture must outlive the composite.
    explicit GifComposite(const GifPicture& picture);

    int width() const { return width_; }
    int height() const { return height_; }
    // XRGB pixels ($00RRGGBB), width x height, top row first.
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    // One byte a pixel, 1 = opaque, 0 = transparent; empty when the picture has
    // no mask.
    const std::vector<uint8_t>& mask() const { return mask_; }
    bool hasMask() const { return !mask_.empty(); }

    // Composes frame `index` (0-based), first saving what lies under it when its
    // disposal method is 3.
    void compose(int index);
    // Takes frame `index` away by its disposal method: 2 and 4-7 clear its
    // rectangle to black and transparent, 3 puts back what it covered (when it
    // was the last frame composed), 0 and 1 leave it.
    void dispose(int index);
    // Back to the picture as the load made it: black, and transparent
    // everywhere when it has a mask.
    void clear();

  private:
    struct Span {
        int left, top, right, bottom; // the frame's rectangle clipped to the composite
    };
    Span spanOf(const GifFrame& frame) const;

    const GifPicture& picture_;
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
    std::vector<uint8_t> mask_;
    int savedFrame_ = -1;
    std::vector<uint32_t> savedPixels_;
    std::vector<uint8_t> savedMask_;
};

} // namespace quendra
