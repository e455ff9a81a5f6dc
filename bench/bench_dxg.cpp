// Reading an image list the size of the disc's panel files (20 items of
// 800 x 158 at 8 bits) against merely copying its bytes, and reading it with
// every picture decoded to pixels as preparing the items does.
#include "formats/Picture.h"
#include "formats/PictureEncoder.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace quendra;

namespace {

const std::string& panelList() {
    static const std::string file = [] {
        std::vector<PictureItemData> items;
        for (int n = 0; n < 20; ++n) {
            IndexedImage image{800, 158, {}, {}};
            for (int c = 0; c < 256; ++c) {
                image.colors.push_back(RGB(uint8_t(c), uint8_t(c * 3 + n), uint8_t(255 - c)));
            }
            image.indices.resize(800 * 158);
            for (int y = 0; y < 158; ++y) {
                for (int x = 0; x < 800; ++x) {
                    image.indices[size_t(y) * 800 + size_t(x)] =
                        uint8_t((x / 4 + y * 3 + n) & 0xFF);
                }
            }
            PictureItemData item;
            item.name = "bottompanel" + std::to_string(n);
            item.picture = bitmap8FromIndexed(image);
            item.transparentColor = 0xFF00FF;
            items.push_back(std::move(item));
        }
        return writePictureCollection(items);
    }();
    return file;
}

void BM_ReadList(benchmark::State& state) {
    const std::string& file = panelList();
    for (auto _ : state) {
        std::vector<PictureItemData> items;
        readPictureCollection(file, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_ReadList);

void BM_CopyBytesMemcpy(benchmark::State& state) {
    const std::string& file = panelList();
    std::string copy(file.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), file.data(), file.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_CopyBytesMemcpy);

void BM_CopyBytesString(benchmark::State& state) {
    const std::string& file = panelList();
    for (auto _ : state) {
        std::string copy = file;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_CopyBytesString);

void BM_ReadListAndDecodePixels(benchmark::State& state) {
    const std::string& file = panelList();
    for (auto _ : state) {
        std::vector<PictureItemData> items;
        readPictureCollection(file, items);
        for (const PictureItemData& item : items) {
            benchmark::DoNotOptimize(item.picture.pixels().data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_ReadListAndDecodePixels);

} // namespace

BENCHMARK_MAIN();
