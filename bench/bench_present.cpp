// Taking a frame for the window: the visible 792 x 573 of the 1598 x 573 back
// buffer compared with what the window shows, copying only what changed. A
// still screen (every frame but a few while nobody moves) costs only the
// comparison; each benchmark reports "vsMemcpy", its time per frame divided
// by a row-by-row memcpy of the visible part.

#include "common/ScreenGeometry.h"
#include "gfx/ShownPicture.h"
#include "gfx/Surface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

using namespace quendra;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kBufferWidth = 1598;

void fillPicture(TDrawSurface& s) {
    for (int32_t y = 0; y < s.height(); ++y)
        for (int32_t x = 0; x < s.width(); ++x)
            s.setPixel(x, y, Pixel(x * 2654435761u ^ y) & kPixelMask);
}

double memcpySeconds() {
    std::vector<Pixel> from(size_t(kBufferWidth) * kClientHeight, 1);
    std::vector<uint32_t> to(size_t(kClientWidth) * kClientHeight, 2);
    const int rounds = 200;
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        for (int32_t y = 0; y < kClientHeight; ++y)
            std::memcpy(to.data() + size_t(y) * kClientWidth,
                        from.data() + size_t(y) * kBufferWidth, size_t(kClientWidth) * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

// Takes frames whose changes `change` makes before each (none: a still
// screen).
template <typename Change> void takeFrames(benchmark::State& state, Change change) {
    TDrawSurface buffer;
    buffer.setSize(kBufferWidth, kClientHeight);
    fillPicture(buffer);
    ShownPicture picture(kClientWidth, kClientHeight);
    picture.take(buffer);
    const double reference = memcpySeconds();
    int64_t frame = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        change(buffer, frame++);
        benchmark::DoNotOptimize(picture.take(buffer));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["vsMemcpy"] = seconds / double(state.iterations()) / reference;
}

void BM_TakeStillFrame(benchmark::State& state) {
    takeFrames(state, [](TDrawSurface&, int64_t) {});
}
BENCHMARK(BM_TakeStillFrame)->Unit(benchmark::kMicrosecond);

// The hovered tile's frame changing colour: a 76 x 48 outline.
void BM_TakeFrameWithATile(benchmark::State& state) {
    takeFrames(state, [](TDrawSurface& buffer, int64_t frame) {
        const Pixel colour = frame % 2 ? 0xFFFF00 : 0x606060;
        for (int32_t x = 400; x < 476; ++x) {
            buffer.setPixel(x, 380, colour);
            buffer.setPixel(x, 427, colour);
        }
        for (int32_t y = 380; y < 428; ++y) {
            buffer.setPixel(400, y, colour);
            buffer.setPixel(475, y, colour);
        }
    });
}
BENCHMARK(BM_TakeFrameWithATile)->Unit(benchmark::kMicrosecond);

// Every visible pixel different from the frame before: the worst case, a
// full copy after the comparison.
void BM_TakeWholeNewFrame(benchmark::State& state) {
    takeFrames(state, [](TDrawSurface& buffer, int64_t) {
        for (int32_t y = 0; y < kClientHeight; ++y) {
            Pixel* row = buffer.row(y);
            for (int32_t x = 0; x < kClientWidth; ++x)
                row[x] ^= 0x010101;
        }
    });
}
BENCHMARK(BM_TakeWholeNewFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
