#include "gfx/DXTimer.h"
#include "platform/window/FramePacer.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace quendra;

namespace {

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(FramePacer, RateIsTheOverrideElseTheScreensElseSixty) {
    TDXTimer timer;
    auto activation = [&timer](bool active) { timer.setApplicationActive(active); };
    EXPECT_EQ(FramePacer(
                  timer, activation, [] { return nullptr; }, 144)
                  .framesPerSecond(),
              144);
    EXPECT_EQ(FramePacer(
                  timer, activation, [] { return nullptr; }, 0)
                  .framesPerSecond(),
              60);
}

TEST(FramePacer, PacesFramesWhileActiveAndStopsWhileInactive) {
    TDXTimer timer;
    std::vector<int> lags;
    int deactivations = 0;
    timer.OnTimer = [&](int lag) { lags.push_back(lag); };
    timer.OnDeactivate = [&] { ++deactivations; };
    timer.setEnabled(true);

    FramePacer pacer(
        timer, [&timer](bool active) { timer.setApplicationActive(active); },
        [] { return nullptr; }, 100);
    pacer.setApplicationActive(true);
    runEventLoopFor(300);
    // 100 frames a second for 0.3 s: about 30, never a spin of hundreds.
    EXPECT_GT(lags.size(), 5u);
    EXPECT_LE(lags.size(), 32u);

    pacer.setApplicationActive(false);
    EXPECT_EQ(deactivations, 1);
    size_t ticks = lags.size();
    runEventLoopFor(100);
    EXPECT_EQ(lags.size(), ticks) << "no frames while the application is inactive";

    pacer.setApplicationActive(true);
    runEventLoopFor(100);
    EXPECT_GT(lags.size(), ticks);
}
