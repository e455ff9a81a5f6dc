// Reading the demo disc's image lists (engine/images/*.dxg) and its
// background from the folder, from the Joliet ISO and from the BIN/CUE the
// build writes beside it, side by side. Each run opens the disc afresh, as
// start-up does.
#include "discimage/OpenDisc.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace quendra;
namespace fs = std::filesystem;

namespace {

const fs::path kBuilt = QUENDRA_DEMO_DISC_DIR;

void readStartupFiles(benchmark::State& state, const fs::path& disc) {
    int64_t bytes = 0;
    for (auto _ : state) {
        const auto files = openDisc(disc);
        for (const DiscEntry& entry : files->listFolder("engine\\images")) {
            if (!entry.folder && entry.name.ends_with(".dxg"))
                bytes += int64_t(files->readFile(entry.path).size());
        }
        bytes += int64_t(files->readFile("engine\\images\\mainbg.bmp").size());
    }
    state.SetBytesProcessed(bytes);
}

void BM_Folder(benchmark::State& state) {
    readStartupFiles(state, kBuilt / "demo-disc");
}
void BM_JolietIso(benchmark::State& state) {
    readStartupFiles(state, kBuilt / "demo-disc-joliet.iso");
}
void BM_BinCue(benchmark::State& state) {
    readStartupFiles(state, kBuilt / "demo-disc.cue");
}

} // namespace

BENCHMARK(BM_Folder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JolietIso)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinCue)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
