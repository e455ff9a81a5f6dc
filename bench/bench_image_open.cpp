// Opening a disc of 50,000 files at its root, as a folder and as the Joliet
// and Rock Ridge images xorriso makes of it: open, list the root, find one
// file by another letter case. The images are written once, when the
// benchmark starts.
#include "discimage/OpenDisc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace quendra;
namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 50000;

// The folder and its images, removed when the benchmark ends.
class BigDisc {
  public:
    BigDisc() {
        std::string pattern = (fs::temp_directory_path() / "bench-image-open-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        top_ = pattern;
        const fs::path folder = top_ / "disc";
        fs::create_directories(folder);
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "File %05d.txt", i);
            std::ofstream(folder / name) << name;
        }
        make("--norock -J", "joliet.iso");
        make("-R", "rockridge.iso");
    }
    ~BigDisc() {
        std::error_code ec;
        fs::remove_all(top_, ec);
    }

    fs::path path(const char* name) const { return top_ / name; }

  private:
    void make(const std::string& options, const char* image) const {
        const std::string command = "xorriso -abort_on FAILURE -as mkisofs -quiet -V BIG " +
                                    options + " -o '" + path(image).string() + "' '" +
                                    path("disc").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            std::abort();
    }

    fs::path top_;
};

const BigDisc& bigDisc() {
    static const BigDisc disc;
    return disc;
}

void openAndFind(benchmark::State& state, const char* name) {
    const fs::path disc = bigDisc().path(name);
    for (auto _ : state) {
        const auto files = openDisc(disc);
        benchmark::DoNotOptimize(files->listFolder("").size());
        if (!files->exists("FILE 49999.TXT"))
            state.SkipWithError("a file is missing");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_Folder(benchmark::State& state) {
    openAndFind(state, "disc");
}
void BM_JolietIso(benchmark::State& state) {
    openAndFind(state, "joliet.iso");
}
void BM_RockRidgeIso(benchmark::State& state) {
    openAndFind(state, "rockridge.iso");
}

} // namespace

BENCHMARK(BM_Folder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JolietIso)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RockRidgeIso)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
