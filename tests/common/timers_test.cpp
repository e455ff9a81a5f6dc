#include "common/TimerHost.h"
#include "common/VirtualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quendra;

TEST(VirtualClock, FiresDueTimersInTimeOrderAndKeepsSchedulingOrderOnTies) {
    VirtualClock clock;
    std::vector<std::string> fired;
    clock.schedule(30, [&] { fired.push_back("b@" + std::to_string(clock.nowMs())); });
    clock.schedule(10, [&] { fired.push_back("a@" + std::to_string(clock.nowMs())); });
    clock.schedule(30, [&] { fired.push_back("c@" + std::to_string(clock.nowMs())); });
    auto cancelled = clock.schedule(20, [&] { fired.push_back("never"); });
    clock.cancel(cancelled);

    clock.advance(29);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@10"}));
    clock.advance(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@10", "b@30", "c@30"}));
    EXPECT_EQ(clock.nowMs(), 30);
}

TEST(VirtualClock, TimersScheduledWhileAdvancingFireInTheSameAdvance) {
    VirtualClock clock;
    std::vector<int64_t> at;
    clock.schedule(5, [&] {
        at.push_back(clock.nowMs());
        clock.schedule(5, [&] { at.push_back(clock.nowMs()); });
    });
    clock.advance(100);
    EXPECT_EQ(at, (std::vector<int64_t>{5, 10}));
}

TEST(IntervalTimer, TicksEveryIntervalWhileEnabledAndRestartsOnEnable) {
    VirtualClock clock;
    IntervalTimer timer(clock, 600);
    std::vector<int64_t> ticks;
    timer.OnTimer = [&] { ticks.push_back(clock.nowMs()); };

    clock.advance(1000);
    EXPECT_TRUE(ticks.empty()) << "disabled timers do not tick";

    timer.setEnabled(true);
    clock.advance(1300);
    EXPECT_EQ(ticks, (std::vector<int64_t>{1600, 2200}));

    timer.setEnabled(false);
    clock.advance(1000);
    EXPECT_EQ(ticks.size(), 2u);

    timer.setEnabled(true); // counting starts again from now (3300)
    timer.setEnabled(true); // the same value again changes nothing
    clock.advance(600);
    EXPECT_EQ(ticks.back(), 3900);
}

TEST(IntervalTimer, AOneShotStopsItselfInItsTick) {
    VirtualClock clock;
    IntervalTimer timer(clock, 600);
    int ticks = 0;
    timer.OnTimer = [&] {
        timer.setEnabled(false);
        ++ticks;
    };
    timer.setEnabled(true);
    clock.advance(5000);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.Enabled());
}
