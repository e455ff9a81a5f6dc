// Surface copies and the additive fill against a plain memcpy of the same
// bytes. Each operation reports "vsMemcpy": its time per run divided by the
// memcpy time (measured first by the Memcpy benchmark of the same shape).

#include "gfx/Surface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

using namespace quendra;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kPictureWidth = 800, kPictureHeight = 573;
constexpr int32_t kBufferWidth = 1598, kBufferHeight = 573;
constexpr int32_t kButtonWidth = 142, kButtonHeight = 34;

// A picture with black holes in it, like the background, so the key test
// goes both ways.
void fillPicture(TDrawSurface& s) {
    for (int32_t y = 0; y < s.height(); ++y)
        for (int32_t x = 0; x < s.width(); ++x)
            s.setPixel(x, y,
                       (x / 7 + y / 5) % 3 == 0 ? 0 : Pixel(x * 2654435761u ^ y) & kPixelMask);
}

// Seconds per row-by-row memcpy of a width x height block between two
// buffers of the back buffer's stride, the fastest any copy could be.
double memcpySeconds(int32_t width, int32_t height) {
    std::vector<Pixel> from(size_t(kBufferWidth) * kBufferHeight, 1);
    std::vector<Pixel> to(from.size(), 2);
    const int rounds = 200;
    auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(to.data() + size_t(y) * kBufferWidth,
                        from.data() + size_t(y) * kBufferWidth, size_t(width) * sizeof(Pixel));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

void reportRatio(benchmark::State& state, Clock::time_point start, double memcpyPerRun) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["vsMemcpy"] = seconds / double(state.iterations()) / memcpyPerRun;
}

void BM_DrawRectKeyed(benchmark::State& state) {
    TDrawSurface picture, buffer;
    picture.setSize(kPictureWidth, kPictureHeight);
    buffer.setSize(kBufferWidth, kBufferHeight);
    fillPicture(picture);
    const double reference = memcpySeconds(kPictureWidth, kPictureHeight);
    const auto start = Clock::now();
    for (auto _ : state) {
        DrawRect(buffer, 0, 0, SurfaceBounds(picture), &picture, true);
        benchmark::ClobberMemory();
    }
    reportRatio(state, start, reference);
}
BENCHMARK(BM_DrawRectKeyed);

void BM_DrawRectOpaque(benchmark::State& state) {
    TDrawSurface picture, buffer;
    picture.setSize(kPictureWidth, kPictureHeight);
    buffer.setSize(kBufferWidth, kBufferHeight);
    fillPicture(picture);
    const double reference = memcpySeconds(kPictureWidth, kPictureHeight);
    const auto start = Clock::now();
    for (auto _ : state) {
        DrawRect(buffer, 0, 0, SurfaceBounds(picture), &picture, false);
        benchmark::ClobberMemory();
    }
    reportRatio(state, start, reference);
}
BENCHMARK(BM_DrawRectOpaque);

void BM_FillAddButton(benchmark::State& state) {
    TDrawSurface buffer;
    buffer.setSize(kBufferWidth, kBufferHeight);
    fillPicture(buffer);
    const double reference = memcpySeconds(kButtonWidth, kButtonHeight);
    const auto start = Clock::now();
    for (auto _ : state) {
        FillAdd(buffer, Bounds(327, 17, kButtonWidth, kButtonHeight), clBlueGlow);
        benchmark::ClobberMemory();
    }
    reportRatio(state, start, reference);
}
BENCHMARK(BM_FillAddButton);

} // namespace

BENCHMARK_MAIN();
