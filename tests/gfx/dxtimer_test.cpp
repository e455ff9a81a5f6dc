#include "gfx/DXTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quendra;

namespace {

struct Recorder {
    TDXTimer timer;
    std::vector<int> lags;
    std::vector<std::string> events;

    Recorder() {
        timer.OnTimer = [this](int lag) { lags.push_back(lag); };
        timer.OnActivate = [this] { events.push_back("activate"); };
        timer.OnDeactivate = [this] { events.push_back("deactivate"); };
    }
};

} // namespace

TEST(DXTimer, StartsAsTheFormStoresIt) {
    TDXTimer timer;
    EXPECT_EQ(timer.Interval(), 0);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_TRUE(timer.ActiveOnly());
    EXPECT_EQ(timer.FrameRate(), 0);
}

TEST(DXTimer, IntervalGatesTicksAndLagCountsWholeIntervals) {
    Recorder r;
    r.timer.setInterval(50);
    r.timer.setActiveOnly(false);
    r.timer.setEnabled(true);
    for (int64_t now : {1000, 1049, 1050, 1080, 1199, 1300, 1360})
        r.timer.idle(now);
    // 1000 starts the count; 1050 is 50 ms on (1), 1199 is 149 ms on (2),
    // 1300 is 101 ms on (2), 1360 is 60 ms on (1).
    EXPECT_EQ(r.lags, (std::vector<int>{1, 2, 2, 1}));
}

TEST(DXTimer, IntervalZeroTicksOnEveryIdlePassWithLagOfElapsedMilliseconds) {
    Recorder r;
    r.timer.setActiveOnly(false);
    r.timer.setEnabled(true);
    for (int64_t now : {0, 0, 16, 49, 50})
        r.timer.idle(now);
    EXPECT_EQ(r.lags, (std::vector<int>{1, 1, 16, 33, 1}));
}

TEST(DXTimer, FrameRateIsUpdatedAfterEachFullSecond) {
    Recorder r;
    r.timer.setActiveOnly(false);
    r.timer.setEnabled(true);
    int64_t now = 0;
    for (; now < 1000; now += 16)
        r.timer.idle(now);
    EXPECT_EQ(r.timer.FrameRate(), 0) << "no full second yet at " << now;
    r.timer.idle(now);                  // 1008 ms: 64 frames counted since 0
    EXPECT_EQ(r.timer.FrameRate(), 63); // 64 * 1000 / 1008 = 63.49
    for (int i = 1; i <= 30; ++i)
        r.timer.idle(now + i * 34); // 30 frames over 1020 ms
    EXPECT_EQ(r.timer.FrameRate(), 29);
}

TEST(DXTimer, ActiveOnlyPausesWhileInactiveAndResumesOnActivation) {
    Recorder r;
    r.timer.setEnabled(true);
    r.timer.idle(10);
    EXPECT_TRUE(r.lags.empty()) << "the application is not active yet";

    r.timer.setApplicationActive(true);
    r.timer.idle(20);
    r.timer.idle(36);
    r.timer.setApplicationActive(false);
    r.timer.idle(52);
    r.timer.idle(5000);
    r.timer.setApplicationActive(true);
    r.timer.idle(6000);
    r.timer.idle(6016);
    EXPECT_EQ(r.lags, (std::vector<int>{1, 16, 1, 16})) << "a pause does not count as lag";
    EXPECT_EQ(r.events, (std::vector<std::string>{"activate", "deactivate", "activate"}));

    Recorder free;
    free.timer.setActiveOnly(false);
    free.timer.setEnabled(true);
    free.timer.idle(1);
    EXPECT_EQ(free.lags.size(), 1u) << "without ActiveOnly it ticks while inactive";
}

TEST(DXTimer, ActivationEventsFireOnChangesEvenWhenDisabled) {
    Recorder r;
    r.timer.setApplicationActive(true);
    r.timer.setApplicationActive(true);
    r.timer.setApplicationActive(false);
    r.timer.setApplicationActive(false);
    r.timer.setApplicationActive(true);
    r.timer.idle(100);
    EXPECT_EQ(r.events, (std::vector<std::string>{"activate", "deactivate", "activate"}));
    EXPECT_TRUE(r.lags.empty());
}

TEST(DXTimer, EnablingAgainChangesNothingAndDisablingStops) {
    Recorder r;
    r.timer.setApplicationActive(true);
    r.timer.setEnabled(true);
    r.timer.idle(100);
    r.timer.idle(120);
    r.timer.setEnabled(true); // same value: the count is not restarted
    r.timer.idle(150);
    EXPECT_EQ(r.lags, (std::vector<int>{1, 20, 30}));

    r.timer.setEnabled(false);
    r.timer.idle(200);
    EXPECT_EQ(r.lags.size(), 3u);
    r.timer.setEnabled(true); // a real restart: the next pass starts afresh
    r.timer.idle(900);
    EXPECT_EQ(r.lags.back(), 1);
}

TEST(DXTimer, AFrameMaySwitchTheTimerOffAndDropItsHandler) {
    TDXTimer timer;
    int ticks = 0;
    timer.setActiveOnly(false);
    timer.setEnabled(true);
    timer.OnTimer = [&](int) {
        ++ticks;
        timer.setEnabled(false);
        timer.OnTimer = nullptr;
    };
    timer.idle(0);
    timer.idle(1);
    EXPECT_EQ(ticks, 1);
}
