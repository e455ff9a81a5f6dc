#pragma once

#include "formats/Color.h"
#include "gfx/FrameJournal.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quendra {

class TCanvas;

// A rectangle, right and bottom exclusive.
struct TRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    return {left, top, left + width, top + height};
}

// An off-screen picture in the one pixel format of the screen. Rows are stored
// top row first, `width` pixels each, with no padding.
class TDrawSurface {
  public:
    TDrawSurface();
    ~TDrawSurface();
    TDrawSurface(const TDrawSurface&) = delete;
    TDrawSurface& operator=(const TDrawSurface&) = delete;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    // Recreates the storage at the given size, filled with pixel value 0; the
    // transparent key becomes pixel value 0 (black), as on every recreation.
    // An open canvas run is ended first. A negative side or one over 16384
    // pixels is refused with Error "Surface cannot be made".
    void setSize(int32_t width, int32_t height);

    // Writable access counts as a change of the pixels.
    Pixel* pixels() {
        touch();
        return pixels_.data();
    }
    const Pixel* pixels() const { return pixels_.data(); }
    Pixel* row(int32_t y) {
        touch();
        return pixels_.data() + size_t(y) * size_t(width_);
    }
    const Pixel* row(int32_t y) const { return pixels_.data() + size_t(y) * size_t(width_); }
    Pixel pixel(int32_t x, int32_t y) const { return row(y)[x] & kPixelMask; }
    void setPixel(int32_t x, int32_t y, Pixel p) { row(y)[x] = p; }

    Pixel transparentKey() const { return transparentKey_; }
    void setTransparentKey(Pixel key) {
        touch();
        transparentKey_ = key & kPixelMask;
    }

    // Changes whenever the pixels, size or key may have changed; no two
    // surfaces of the process ever share a version.
    uint64_t version() const { return version_; }
    void touch();

    // Frames drawn into this surface between beginFrame and endFrame are
    // compared drawing by drawing with the previous frame, and one that draws
    // what it drew leaves the pixels alone. endFrame runs whatever still waits
    // (nothing when the frame repeated the previous one); abandonFrame ends a
    // frame cut short by an error.
    void beginFrame();
    void endFrame();
    void abandonFrame();
    // Every drawing into the surface comes here with its description: inside
    // a frame it goes to the frame's journal, outside one it runs at once.
    void draw(std::string description, FrameJournal::Drawing drawing, bool repeatable);

    bool systemMemory() const { return systemMemory_; }
    void setSystemMemory(bool value) { systemMemory_ = value; }

    // The surface's text and shape drawing object, created on first use.
    TCanvas& Canvas();
    // Ends a run of canvas drawing; everything drawn is in the pixels after it.
    void ReleaseCanvas();

  private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<Pixel> pixels_;
    Pixel transparentKey_ = 0;
    bool systemMemory_ = false;
    uint64_t version_ = 0;
    uint64_t frameEndVersion_ = 0;
    FrameJournal journal_;
    std::unique_ptr<TCanvas> canvas_;
};

inline TRect SurfaceBounds(const TDrawSurface& s) {
    return {0, 0, s.width(), s.height()};
}

// Copies `source` rectangle `r` of `src` to (x, y) of `dest`, clipped on both
// surfaces together; with `transparent`, pixels equal to the source's key are
// left out. A mirrored rectangle (right < left or bottom < top) draws nothing.
void DrawRect(TDrawSurface& dest, int32_t x, int32_t y, const TRect& r, const TDrawSurface* src,
              bool transparent);

// Adds `color` channel by channel to every pixel of `r` (cut to the surface),
// each channel saturating at 255.
void FillAdd(TDrawSurface& surface, const TRect& r, TColor color);

// Surfaces are never lost on this platform; kept so callers read as designed.
inline bool RecoverSurface(TDrawSurface&) {
    return true;
}

} // namespace quendra
