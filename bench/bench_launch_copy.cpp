// Copying a folder of 50,000 small files out of a disc image into the launch
// cache, beside `cp -r` of the same folder as it lies on disk: all in one
// folder, and spread over 250 folders of 200. The image is made at set-up by
// xorriso; each run copies into an empty cache, and its ratio to `cp -r` is
// reported as the counter `ratio` (the target is at most 3). Our copy also
// syncs once, as a copy that is to be trusted must.
#include "discimage/DiscImage.h"
#include "platform/launch/LaunchCache.h"
#include "platform/launch/LaunchCopy.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace quendra;
namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 50000;

class Fixture {
  public:
    explicit Fixture(int folders) {
        top_ = fs::temp_directory_path() / ("quendra-bench-copy-" + std::to_string(::getpid()));
        fs::remove_all(top_);
        for (int n = 0; n < kFiles; ++n) {
            const fs::path folder =
                top_ / "disc/MANY" / (folders == 1 ? "" : "D" + std::to_string(n % folders));
            if (n < folders)
                fs::create_directories(folder);
            const std::string name = "F" + std::to_string(n) + ".DAT";
            std::ofstream(folder / name, std::ios::binary) << std::string(100 + n % 400, 'x');
        }
        const std::string command = "xorriso -abort_on FAILURE -as mkisofs -quiet -J -V MANY -o '" +
                                    (top_ / "many.iso").string() + "' '" +
                                    (top_ / "disc").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            std::abort();
        image_ = DiscImage::open(top_ / "many.iso");
        order_.unit = "MANY";
        order_.imageDigest = imageDigest(*image_);
        order_.discFolder =
            discCacheFolder(top_ / "cache/quendra", image_->volumeIdentifier(), order_.imageDigest);
        order_.imageBytes = image_->imageSize();
    }
    ~Fixture() { fs::remove_all(top_); }

    double copySeconds() {
        fs::remove_all(top_ / "cache");
        CopyProgress progress;
        std::string failure;
        const auto start = std::chrono::steady_clock::now();
        if (!readyLaunchCopy(*image_, order_, progress, failure))
            std::abort();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double cpSeconds() {
        fs::remove_all(top_ / "cp");
        const std::string command =
            "cp -r '" + (top_ / "disc/MANY").string() + "' '" + (top_ / "cp").string() + "'";
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            std::abort();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

  private:
    fs::path top_;
    std::unique_ptr<DiscImage> image_;
    LaunchCopyOrder order_;
};

void BM_CopyManySmallFiles(benchmark::State& state) {
    Fixture fixture(int(state.range(0)));
    double ours = 0, cp = 0;
    for (auto _ : state) {
        const double seconds = fixture.copySeconds();
        state.SetIterationTime(seconds);
        ours += seconds;
        state.PauseTiming();
        cp += fixture.cpSeconds();
        state.ResumeTiming();
    }
    state.counters["cp_r_s"] = cp / double(state.iterations());
    state.counters["ratio"] = ours / cp;
}

} // namespace

BENCHMARK(BM_CopyManySmallFiles)
    ->ArgName("folders")
    ->Arg(1)
    ->Arg(250)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
