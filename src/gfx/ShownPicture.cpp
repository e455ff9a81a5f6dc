#include "gfx/ShownPicture.h"

#include <algorithm>
#include <cstring>

namespace quendra {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// Eight pixels at a time, in two of the compiler's portable four-pixel
// vectors: a still screen is compared whole on every frame, so the
// comparison has to be cheaper than the copy it saves.
using Lanes = uint32_t __attribute__((vector_size(16)));
constexpr int32_t kStep = 8;

Lanes load(const uint32_t* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool anyLane(Lanes v) {
    return (v[0] | v[1] | v[2] | v[3]) != 0;
}

uint32_t shown(Pixel p) {
    return kOpaque | (p & kPixelMask);
}

// The first column from the left in [0, count) whose pixel differs; `count`
// when none does.
int32_t firstDifference(const uint32_t* have, const Pixel* from, int32_t count) {
    const Lanes opaque = {kOpaque, kOpaque, kOpaque, kOpaque};
    const Lanes mask = {kPixelMask, kPixelMask, kPixelMask, kPixelMask};
    auto differs = [&](int32_t at) {
        return ((load(from + at) & mask) | opaque) ^ load(have + at);
    };
    int32_t x = 0;
    for (; x + kStep <= count; x += kStep)
        if (anyLane(differs(x) | differs(x + 4)))
            break;
    for (; x < count; ++x)
        if (shown(from[x]) != have[x])
            return x;
    return count;
}

// One past the last column in [begin, count) whose pixel differs, the first
// of them being at `begin`.
int32_t endOfDifference(const uint32_t* have, const Pixel* from, int32_t begin, int32_t count) {
    int32_t end = count;
    while (end > begin && shown(from[end - 1]) == have[end - 1])
        --end;
    return end;
}

} // namespace

ShownPicture::ShownPicture(int32_t width, int32_t height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(size_t(width_) * size_t(height_), kOpaque) {}

TRect ShownPicture::take(const TDrawSurface& backBuffer) {
    if (backBuffer.version() == takenVersion_)
        return {};
    takenVersion_ = backBuffer.version();
    const int32_t width = std::min(width_, backBuffer.width());
    const int32_t height = std::min(height_, backBuffer.height());
    TRect changed{width, height, 0, 0};
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* have = pixels_.data() + size_t(y) * size_t(width_);
        const Pixel* from = backBuffer.row(y);
        const int32_t begin = firstDifference(have, from, width);
        if (begin == width)
            continue;
        const int32_t end = endOfDifference(have, from, begin, width);
        for (int32_t x = begin; x < end; ++x)
            have[x] = shown(from[x]);
        changed.left = std::min(changed.left, begin);
        changed.right = std::max(changed.right, end);
        changed.top = std::min(changed.top, y);
        changed.bottom = y + 1;
    }
    return changed.empty() ? TRect{} : changed;
}

} // namespace quendra
