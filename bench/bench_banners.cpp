// The banners of the demo disc that the build writes beside the quendra
// program: loading each of its banner GIFs into a banner control (read,
// decode, compose frame 1), and one whole rotation tick (the nine file
// look-ups and the load of the banner drawn). Both run on the user-interface
// thread between two frames, so each reports "vsFrame": its time divided by
// one frame period at 60 frames a second; below 1 no frame is missed.

#include "banners/BannerRandom.h"
#include "banners/Banners.h"
#include "common/FolderDisc.h"
#include "common/VirtualClock.h"
#include "form/MainForm.h"
#include "program/RecordingPlatform.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <time.h>

using namespace quendra;

namespace {

namespace fs = std::filesystem;

constexpr double kFramePeriodSeconds = 1.0 / 60;

// Seconds of processor time of this thread: the machine may be busy with
// other work, which wall-clock time would count in.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

fs::path demoDisc() {
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "src" / "platform" /
           "demo-disc";
}

bool haveDemoDisc(benchmark::State& state) {
    if (fs::exists(demoDisc() / "engine" / "images" / "banners"))
        return true;
    state.SkipWithError("no demo disc: build the demo_disc target first");
    return false;
}

// banner0.gif .. banner8.gif and the side banner, in that order.
std::vector<fs::path> demoBannerFiles() {
    const fs::path folder = demoDisc() / "engine" / "images" / "banners";
    std::vector<fs::path> files;
    for (int n = 0; n < 9; ++n)
        files.push_back(folder / ("banner" + std::to_string(n) + ".gif"));
    files.push_back(folder / "freeissue_adbar.gif");
    return files;
}

void BM_LoadDemoBanner(benchmark::State& state) {
    if (!haveDemoDisc(state))
        return;
    const fs::path file = demoBannerFiles().at(size_t(state.range(0)));
    VirtualClock clock;
    TGIFImage control(clock);
    control.Animate = true;
    const double start = threadSeconds();
    for (auto _ : state) {
        if (!control.LoadGif(file)) {
            state.SkipWithError(("cannot load " + file.string()).c_str());
            return;
        }
    }
    const double seconds = (threadSeconds() - start) / double(state.iterations());
    state.SetLabel(file.filename().string());
    state.counters["frames"] = double(control.Picture()->frames.size());
    state.counters["vsFrame"] = seconds / kFramePeriodSeconds;
}
BENCHMARK(BM_LoadDemoBanner)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

void BM_RotationTick(benchmark::State& state) {
    if (!haveDemoDisc(state))
        return;
    std::ostringstream log;
    RecordingPlatform platform(log);
    VirtualClock clock;
    const FolderDisc files{DiscPaths(demoDisc())};
    TMainForm form(platform, clock, files, nullptr);
    BannerRandom random;
    const double start = threadSeconds();
    for (auto _ : state)
        bannerpushTimer(form, random);
    const double seconds = (threadSeconds() - start) / double(state.iterations());
    state.counters["vsFrame"] = seconds / kFramePeriodSeconds;
}
BENCHMARK(BM_RotationTick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
