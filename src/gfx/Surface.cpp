#include "gfx/Surface.h"

#include "common/Error.h"
#include "gfx/Canvas.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace quendra {

namespace {
// Larger sides are refused outright rather than tried: no picture of the disc
// comes near it, and a bad size must not become a huge allocation.
constexpr int32_t kMaxSide = 16384;

uint64_t newVersion() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Cuts one axis of a copy: the source span [s, s + len) must lie inside
// [0, srcLimit) and the destination span [d, d + len) inside [0, destLimit);
// whatever is cut from one is cut from the other.
void clipAxis(int64_t& s, int64_t& d, int64_t& len, int64_t srcLimit, int64_t destLimit) {
    if (s < 0) {
        d -= s;
        len += s;
        s = 0;
    }
    if (d < 0) {
        s -= d;
        len += d;
        d = 0;
    }
    len = std::min({len, srcLimit - s, destLimit - d});
}

// Four pixels at a time in the compiler's portable vector type (SSE2 or NEON
// underneath); the compiler does not vectorise these loops by itself.
using Lanes = uint32_t __attribute__((vector_size(16)));
constexpr int64_t kLanes = 4;

Lanes loadLanes(const Pixel* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void storeLanes(Pixel* p, Lanes v) {
    std::memcpy(p, &v, sizeof v);
}

// Keeps the destination pixel wherever the source pixel's colour is the key.
void copyRowKeyed(Pixel* dest, const Pixel* src, int64_t count, Pixel key) {
    int64_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        const Lanes s = loadLanes(src + i);
        const Lanes keep = (Lanes)((s & kPixelMask) == key);
        storeLanes(dest + i, (loadLanes(dest + i) & keep) | (s & ~keep));
    }
    for (; i < count; ++i) {
        if ((src[i] & kPixelMask) != key)
            dest[i] = src[i];
    }
}

// Adds pixels byte by byte, each byte clamped at 255, a whole word at once:
// the low seven bits of each byte are added apart from the top bit so that no
// carry crosses into the next byte, then bytes that overflowed are set to $FF.
// Works alike on one pixel and on a vector of them.
template <typename T> T addSaturated(T a, T b) {
    const uint32_t low = 0x7F7F7F7Fu, high = 0x80808080u;
    const T sum = ((a & low) + (b & low)) ^ ((a ^ b) & high);
    const T overflow = ((a & b) | ((a | b) & ~sum)) & high;
    return (sum | ((overflow >> 7) * 0xFFu)) & kPixelMask;
}

void addRow(Pixel* p, int64_t count, Pixel add) {
    const Lanes adds = {add, add, add, add};
    int64_t i = 0;
    for (; i + kLanes <= count; i += kLanes)
        storeLanes(p + i, addSaturated(loadLanes(p + i), adds));
    for (; i < count; ++i)
        p[i] = addSaturated(p[i], add);
}

void drawRectNow(TDrawSurface& dest, int32_t x, int32_t y, const TRect& r, const TDrawSurface* src,
                 bool transparent) {
    if (x > dest.width() || y > dest.height())
        return;
    // A mirrored copy is asked for by right < left or bottom < top; nothing
    // here needs one, so such a rectangle draws nothing.
    if (r.right < r.left || r.bottom < r.top)
        return;

    int64_t sx = r.left, sy = r.top, dx = x, dy = y;
    int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
    clipAxis(sx, dx, w, src->width(), dest.width());
    clipAxis(sy, dy, h, src->height(), dest.height());
    if (w <= 0 || h <= 0)
        return;

    const Pixel key = src->transparentKey();
    Pixel* const destPixels = dest.pixels();
    const int64_t destWidth = dest.width();
    // A copy within one surface may overlap; walk the rows from the far end
    // when the destination lies below the source.
    const bool upward = src == &dest && dy > sy;
    for (int64_t i = 0; i < h; ++i) {
        int64_t row = upward ? h - 1 - i : i;
        const Pixel* s = src->row(int32_t(sy + row)) + sx;
        Pixel* d = destPixels + (dy + row) * destWidth + dx;
        if (transparent)
            copyRowKeyed(d, s, w, key);
        else
            std::memmove(d, s, size_t(w) * sizeof(Pixel));
    }
}

void fillAddNow(TDrawSurface& surface, const TRect& r, Pixel add) {
    Pixel* const pixels = surface.pixels();
    for (int64_t y = r.top; y < r.bottom; ++y)
        addRow(pixels + y * surface.width() + r.left, r.width(), add);
}
} // namespace

TDrawSurface::TDrawSurface() : version_(newVersion()) {}
TDrawSurface::~TDrawSurface() = default;

void TDrawSurface::setSize(int32_t width, int32_t height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw Error(formatMessage("%s cannot be made", {"Surface"}));
    // The painter points at the old storage; it must end before that goes.
    ReleaseCanvas();
    try {
        std::vector<Pixel> storage(size_t(width) * size_t(height), Pixel(0));
        pixels_.swap(storage);
    } catch (const std::bad_alloc&) {
        throw Error(formatMessage("%s cannot be made", {"Surface"}));
    }
    width_ = width;
    height_ = height;
    transparentKey_ = 0;
    touch();
}

void TDrawSurface::touch() {
    version_ = newVersion();
}

void TDrawSurface::beginFrame() {
    journal_.begin(version_ == frameEndVersion_);
}

void TDrawSurface::endFrame() {
    if (!journal_.recording())
        return;
    journal_.end();
    ReleaseCanvas();
    frameEndVersion_ = version_;
}

void TDrawSurface::draw(std::string description, FrameJournal::Drawing drawing, bool repeatable) {
    if (journal_.recording())
        journal_.draw(std::move(description), std::move(drawing), repeatable);
    else
        drawing();
}

void TDrawSurface::abandonFrame() {
    if (!journal_.recording())
        return;
    journal_.abandon();
    ReleaseCanvas();
}

TCanvas& TDrawSurface::Canvas() {
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(*this);
    return *canvas_;
}

void TDrawSurface::ReleaseCanvas() {
    if (canvas_)
        canvas_->release();
}

void DrawRect(TDrawSurface& dest, int32_t x, int32_t y, const TRect& r, const TDrawSurface* src,
              bool transparent) {
    if (src == nullptr)
        return;
    // A copy within the surface reads what the frame drew before it.
    dest.draw((Description('R') << x << y << r << src << src->version() << src->transparentKey()
                                << transparent)
                  .take(),
              [&dest, x, y, r, src, transparent] { drawRectNow(dest, x, y, r, src, transparent); },
              src != &dest);
}

void FillAdd(TDrawSurface& surface, const TRect& r, TColor color) {
    const TColor rgb = resolveColor(color);
    if (rgb == 0 || surface.empty())
        return;
    const int32_t left = std::max(r.left, 0), top = std::max(r.top, 0);
    const int32_t right = std::min(r.right, surface.width());
    const int32_t bottom = std::min(r.bottom, surface.height());
    if (right <= left || bottom <= top)
        return;

    const TRect cut{left, top, right, bottom};
    const Pixel add = ColorMatch(rgb);
    // Adding is not repeatable: each pass brightens again.
    surface.draw((Description('A') << cut << add).take(),
                 [&surface, cut, add] { fillAddNow(surface, cut, add); }, false);
}

} // namespace quendra
