// One whole frame of the menu screen in its busiest state, and one of a
// still screen, each against a memcpy of the whole back buffer (1598 x 573
// pixels). The frames run on the demo disc that the build writes beside the
// quendra program. The busiest state is put back before every frame, so each
// run draws the same picture: a drop-down menu fully open with its rows, the
// rollover box rising with its texts, the shown title panel sliding up, every
// tile framed and the buttons lit. The still screen is the menu at rest with
// the pointer on no hot zone, as most of a running menu's frames are.

#include "common/FolderDisc.h"
#include "common/VirtualClock.h"
#include "form/MainForm.h"
#include "menu/FrameLoop.h"
#include "program/RecordingPlatform.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <time.h>
#include <vector>

using namespace quendra;

namespace {

namespace fs = std::filesystem;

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

double memcpySeconds(size_t bytes) {
    std::vector<char> from(bytes, 1), to(bytes, 2);
    const int rounds = 200;
    const double start = threadSeconds();
    for (int i = 0; i < rounds; ++i) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return (threadSeconds() - start) / rounds;
}

// The demo disc's menu started and settled: the feature panel down, the
// strip unfolded.
struct SettledMenu {
    std::ostringstream log;
    RecordingPlatform platform{log};
    VirtualClock clock;
    const FolderDisc files{DiscPaths(demoDisc())};
    TMainForm form{platform, clock, files, nullptr};

    SettledMenu() {
        form.FormCreate();
        form.WindowShown();
        form.setApplicationActive(true);
        for (int i = 0; i < 40; ++i)
            DXTimerTimer(form);
    }
};

bool haveDemoDisc(benchmark::State& state) {
    if (fs::exists(demoDisc() / "engine"))
        return true;
    state.SkipWithError("no demo disc: build the quendra target first");
    return false;
}

double backBufferMemcpySeconds(const TMainForm& form) {
    return memcpySeconds(size_t(form.DxDraw.SurfaceWidth()) * size_t(form.DxDraw.SurfaceHeight()) *
                         4);
}

void BM_BusiestFrame(benchmark::State& state) {
    if (!haveDemoDisc(state))
        return;
    SettledMenu menu;
    TMainForm& form = menu.form;
    ScreenState& s = form.state;

    s.selectedSlot = 2;
    s.panelState = 1;
    s.hoverTile = 3;
    s.infoPanel.y = s.infoRestY + 40;
    s.hoverKey = "demos";
    s.activeSection = "demos";
    s.menuHeight = 400;
    s.menuHoverItem = 2;
    s.mouseX = 400;
    s.mouseY = 30;
    for (int n = 1; n < s.spriteCount; ++n)
        form.controls.menusource.rows.push_back(form.source.BlockLine(n, 1));
    const ScreenState busy = s;

    const double reference = backBufferMemcpySeconds(form);
    const double start = threadSeconds();
    for (auto _ : state) {
        s = busy;
        DXTimerTimer(form);
    }
    const double seconds = threadSeconds() - start;
    state.counters["vsMemcpy"] = seconds / double(state.iterations()) / reference;
    state.counters["rows"] = double(form.controls.menusource.rows.size());
}
BENCHMARK(BM_BusiestFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_StillFrame(benchmark::State& state) {
    if (!haveDemoDisc(state))
        return;
    SettledMenu menu;
    menu.form.state.mouseX = 300;
    menu.form.state.mouseY = 200;
    for (int i = 0; i < 10; ++i)
        DXTimerTimer(menu.form);

    const double reference = backBufferMemcpySeconds(menu.form);
    const double start = threadSeconds();
    for (auto _ : state)
        DXTimerTimer(menu.form);
    const double seconds = threadSeconds() - start;
    state.counters["vsMemcpy"] = seconds / double(state.iterations()) / reference;
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
