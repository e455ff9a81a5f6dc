// How much memory the launch copy holds for one large file of a disc image:
// making the copy, and checking a copy made before against the image. Both
// go a bounded piece at a time, so a 600 MB file should cost within a few
// MiB of a 1 MB one. Every allocation of the program is counted; the
// counters `copy_peak_MiB` and `check_peak_MiB` are the most held at once
// beyond what was held before each step. The image (one file of zeros and a
// marker) is made at set-up by xorriso.
#include "discimage/DiscImage.h"
#include "platform/launch/LaunchCache.h"
#include "platform/launch/LaunchCopy.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <new>
#include <unistd.h>

using namespace quendra;
namespace fs = std::filesystem;

namespace {

std::atomic<size_t> held{0};
std::atomic<size_t> peak{0};

void* counted(size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    const size_t now = held += malloc_usable_size(block);
    for (size_t seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {
    }
    return block;
}

void uncounted(void* block) {
    if (!block)
        return;
    held -= malloc_usable_size(block);
    std::free(block);
}

// The most held at once while `step` runs, beyond what was held before it.
template <typename Step> double peakMiB(Step step) {
    const size_t before = held;
    peak = before;
    step();
    return double(peak - before) / (1 << 20);
}

class Fixture {
  public:
    explicit Fixture(int megabytes) {
        top_ = fs::temp_directory_path() / ("quendra-bench-check-" + std::to_string(::getpid()));
        fs::remove_all(top_);
        fs::create_directories(top_ / "disc/BIG");
        {
            std::ofstream big(top_ / "disc/BIG/DATA.BIN", std::ios::binary);
            big << "marker";
        }
        fs::resize_file(top_ / "disc/BIG/DATA.BIN", uintmax_t(megabytes) << 20);
        const std::string command = "xorriso -abort_on FAILURE -as mkisofs -quiet -V BIG -o '" +
                                    (top_ / "big.iso").string() + "' '" + (top_ / "disc").string() +
                                    "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            std::abort();
        fs::remove_all(top_ / "disc");
        image_ = DiscImage::open(top_ / "big.iso");
        order_.unit = "BIG";
        order_.imageDigest = imageDigest(*image_);
        order_.discFolder =
            discCacheFolder(top_ / "cache/quendra", image_->volumeIdentifier(), order_.imageDigest);
        order_.imageBytes = image_->imageSize();
    }
    ~Fixture() { fs::remove_all(top_); }

    // Readies the copy: made afresh when there is none, else checked.
    void ready() {
        CopyProgress progress;
        std::string failure;
        if (!readyLaunchCopy(*image_, order_, progress, failure))
            std::abort();
    }
    void removeCopy() { fs::remove_all(top_ / "cache"); }

  private:
    fs::path top_;
    std::unique_ptr<DiscImage> image_;
    LaunchCopyOrder order_;
};

void BM_LaunchCopyMemory(benchmark::State& state) {
    Fixture fixture(int(state.range(0)));
    double copyPeak = 0, checkPeak = 0;
    for (auto _ : state) {
        fixture.removeCopy();
        copyPeak = std::max(copyPeak, peakMiB([&] { fixture.ready(); }));
        checkPeak = std::max(checkPeak, peakMiB([&] { fixture.ready(); }));
    }
    state.counters["copy_peak_MiB"] = copyPeak;
    state.counters["check_peak_MiB"] = checkPeak;
}

} // namespace

void* operator new(size_t size) {
    return counted(size);
}
void* operator new[](size_t size) {
    return counted(size);
}
void operator delete(void* block) noexcept {
    uncounted(block);
}
void operator delete[](void* block) noexcept {
    uncounted(block);
}
void operator delete(void* block, size_t) noexcept {
    uncounted(block);
}
void operator delete[](void* block, size_t) noexcept {
    uncounted(block);
}

BENCHMARK(BM_LaunchCopyMemory)
    ->ArgName("MB")
    ->Arg(1)
    ->Arg(600)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
