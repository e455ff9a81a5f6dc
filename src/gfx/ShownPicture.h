#pragma once

#include "gfx/Surface.h"

#include <cstdint>
#include <vector>

namespace quendra {

// The visible part of the back buffer as the window last showed it, as opaque
// 0xFFRRGGBB pixels, rows top first, that the window draws from. Taking a
// frame copies only what changed and answers where that is, so a frame that
// leaves the screen as it was costs the window nothing.
class ShownPicture {
  public:
    // All black.
    ShownPicture(int32_t width, int32_t height);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const uint32_t* pixels() const { return pixels_.data(); }

    // Takes the top-left width x height of `backBuffer` (where the buffer is
    // smaller, the rest stays as it was) and answers the smallest rectangle
    // holding every pixel that changed; empty when none did.
    TRect take(const TDrawSurface& backBuffer);

  private:
    int32_t width_, height_;
    // The back buffer's version last taken: a buffer still in it has nothing
    // new to show.
    uint64_t takenVersion_ = 0;
    std::vector<uint32_t> pixels_;
};

} // namespace quendra
