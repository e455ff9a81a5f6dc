// GIF decoding against giflib's own whole-file reader (DGifSlurp) on the same
// bytes: a large animation (800 x 600, 100 frames) and a banner (468 x 60, 12
// frames). Each decode reports "vsSlurp": its time per run divided by
// DGifSlurp's. Composing every frame of the large animation is measured too.

#include "formats/Gif.h"
#include "gif/GifComposite.h"

#include "../tests/gif/GifBuilder.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

using namespace quendra;
using quendra::test::GifBuilder;
using quendra::test::Rgb;

namespace {

using Clock = std::chrono::steady_clock;

// Full-screen frames of a drifting pattern with a little dither, so the LZW
// data is neither trivial nor noise.
std::string makeAnimation(int width, int height, int frames) {
    std::vector<Rgb> colors(256);
    for (int i = 0; i < 256; ++i)
        colors[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
    GifBuilder gif(width, height, colors);
    gif.netscape(0);
    std::vector<uint8_t> indexes(size_t(width) * size_t(height));
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                indexes[size_t(y) * size_t(width) + size_t(x)] =
                    uint8_t(((x / 8 + y / 8 + f) & 63) * 4 + ((x * y ^ f) & 3));
        gif.control(1, 5).image(0, 0, width, height, indexes);
    }
    return gif.bytes();
}

const std::string& largeAnimation() {
    static const std::string bytes = makeAnimation(800, 600, 100);
    return bytes;
}

const std::string& banner() {
    static const std::string bytes = makeAnimation(468, 60, 12);
    return bytes;
}

struct MemoryInput {
    const std::string* bytes;
    size_t position = 0;
};

int readMemory(GifFileType* gif, GifByteType* buffer, int length) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const size_t count = std::min(size_t(length), input->bytes->size() - input->position);
    std::memcpy(buffer, input->bytes->data() + input->position, count);
    input->position += count;
    return int(count);
}

void slurp(const std::string& bytes) {
    MemoryInput input{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, readMemory, &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK)
        throw std::runtime_error("DGifSlurp failed");
    benchmark::DoNotOptimize(gif->SavedImages);
    DGifCloseFile(gif, &error);
}

double slurpSeconds(const std::string& bytes) {
    const int rounds = 5;
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i)
        slurp(bytes);
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

void runDecode(benchmark::State& state, const std::string& bytes) {
    const double reference = slurpSeconds(bytes);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto picture = decodeGif(bytes);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(picture);
    }
    state.counters["vsSlurp"] = seconds / double(state.iterations()) / reference;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_DecodeLarge(benchmark::State& state) {
    runDecode(state, largeAnimation());
}
BENCHMARK(BM_DecodeLarge)->Unit(benchmark::kMillisecond);

void BM_SlurpLarge(benchmark::State& state) {
    for (auto _ : state)
        slurp(largeAnimation());
}
BENCHMARK(BM_SlurpLarge)->Unit(benchmark::kMillisecond);

void BM_DecodeBanner(benchmark::State& state) {
    runDecode(state, banner());
}
BENCHMARK(BM_DecodeBanner)->Unit(benchmark::kMicrosecond);

void BM_SlurpBanner(benchmark::State& state) {
    for (auto _ : state)
        slurp(banner());
}
BENCHMARK(BM_SlurpBanner)->Unit(benchmark::kMicrosecond);

// One pass of the large animation: dispose and compose every frame.
void BM_ComposeLargePass(benchmark::State& state) {
    const auto picture = decodeGif(largeAnimation());
    GifComposite composite(*picture);
    const int frames = int(picture->frames.size());
    composite.compose(0);
    int current = 0;
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i) {
            composite.dispose(current);
            current = (current + 1) % frames;
            composite.compose(current);
        }
        benchmark::DoNotOptimize(composite.pixels().data());
    }
}
BENCHMARK(BM_ComposeLargePass)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
