// Opening the demo disc and reading every file of it, from the folder, the
// BIN/CUE the build writes and the CHDs chdman made of that BIN/CUE (its
// default codecs, zlib alone, FLAC alone, uncompressed). Each run opens the
// disc afresh. Each reports its processor time against the BIN/CUE's as
// "x_bin_cue" (processor time, as the machines are shared): the goal is a
// CHD within 1.5. The BIN/CUE is read from the page cache, so a compressed
// CHD's time is mostly its codec's.
#include "discimage/OpenDisc.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

using namespace quendra;
namespace fs = std::filesystem;

namespace {

const fs::path kBuilt = QUENDRA_DEMO_DISC_DIR;

int64_t readEverything(const DiscFileAccess& disc, const std::string& folder) {
    int64_t bytes = 0;
    for (const DiscEntry& entry : disc.listFolder(folder))
        bytes += entry.folder ? readEverything(disc, entry.path)
                              : int64_t(disc.readFile(entry.path).size());
    return bytes;
}

// Seconds one open and read of the whole disc takes, the mean of a few after
// one that brings the files into the page cache.
double secondsPerRead(const fs::path& disc) {
    constexpr int kRuns = 20;
    benchmark::DoNotOptimize(readEverything(*openDisc(disc), ""));
    const std::clock_t start = std::clock();
    for (int i = 0; i < kRuns; ++i)
        benchmark::DoNotOptimize(readEverything(*openDisc(disc), ""));
    return double(std::clock() - start) / CLOCKS_PER_SEC / kRuns;
}

double binCueSeconds() {
    static const double seconds = secondsPerRead(kBuilt / "demo-disc.cue");
    return seconds;
}

void readDisc(benchmark::State& state, const fs::path& disc) {
    int64_t bytes = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state)
        bytes += readEverything(*openDisc(disc), "");
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    state.SetBytesProcessed(bytes);
    state.counters["x_bin_cue"] = seconds / double(state.iterations()) / binCueSeconds();
}

void BM_Folder(benchmark::State& state) {
    readDisc(state, kBuilt / "demo-disc");
}
void BM_BinCue(benchmark::State& state) {
    readDisc(state, kBuilt / "demo-disc.cue");
}
void BM_Chd(benchmark::State& state) {
    readDisc(state, kBuilt / "demo-disc.chd");
}
void BM_ChdZlib(benchmark::State& state) {
    readDisc(state, kBuilt / "demo-disc-cdzl.chd");
}
void BM_ChdFlac(benchmark::State& state) {
    readDisc(state, kBuilt / "demo-disc-cdfl.chd");
}
void BM_ChdUncompressed(benchmark::State& state) {
    readDisc(state, kBuilt / "demo-disc-none.chd");
}

} // namespace

BENCHMARK(BM_Folder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinCue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChdZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChdFlac)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChdUncompressed)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
