#include "gif/GifImage.h"

#include "common/VirtualClock.h"
#include "gif/GifBuilder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>

using namespace quendra;
using quendra::test::GifBuilder;
using quendra::test::Rgb;

namespace {

// Frame k of the generated animations is filled with colour index k.
const std::vector<Rgb> kFrameColors = {{0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                       {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {9, 9, 9}};

uint32_t pixelOf(int index) {
    const Rgb c = kFrameColors[size_t(index)];
    return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

// An animation of full-screen frames, one per delay (in centiseconds).
std::string animation(const std::vector<int>& delays, int repeatCount = -1) {
    GifBuilder gif(4, 2, kFrameColors);
    if (repeatCount >= 0)
        gif.netscape(repeatCount);
    for (size_t i = 0; i < delays.size(); ++i)
        gif.control(0, delays[i]).fill(0, 0, 4, 2, uint8_t(i + 1));
    return gif.bytes();
}

class GifAnimation : public ::testing::Test {
  protected:
    void SetUp() override {
        gif.Animate = true;
        // The view: paints at once whatever is asked, and tells the control.
        gif.OnRepaint = [this](GifRepaint kind) {
            repaints.push_back(kind);
            if (gif.HasPicture()) {
                const int frame = shownFrame();
                if (shown.empty() || shown.rbegin()->second != frame)
                    shown[clock.nowMs()] = frame;
            }
            gif.paintHappened();
        };
    }

    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        // Test processes run side by side: each writes under its own name.
        const auto path =
            std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "-" + name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    bool load(const std::string& bytes) {
        return gif.LoadGif(write("animation" + std::to_string(files++) + ".gif", bytes));
    }

    // The frame whose colour is at the composite's top-left corner.
    int shownFrame() const {
        const uint32_t pixel = gif.Composite()->pixels()[0];
        for (size_t i = 0; i < kFrameColors.size(); ++i) {
            if (pixelOf(int(i)) == pixel)
                return int(i);
        }
        return -1;
    }

    VirtualClock clock;
    TGIFImage gif{clock};
    std::vector<GifRepaint> repaints;
    std::map<int64_t, int> shown; // time -> frame that came on screen then
    int files = 0;
};

using Timeline = std::map<int64_t, int>;

} // namespace

TEST_F(GifAnimation, PlaysOnceWithoutRepeatCountAndStopsOnTheLastFrame) {
    ASSERT_TRUE(load(animation({10, 20, 30})));
    EXPECT_EQ(gif.RepeatCount(), 1);
    clock.advance(5000);
    // Frame 1 stays twice its delay: the first tick only re-arms the timer.
    EXPECT_EQ(shown, (Timeline{{0, 1}, {200, 2}, {400, 3}}));
    EXPECT_TRUE(gif.AnimationEnded());
    EXPECT_FALSE(gif.TimerActive());
    EXPECT_EQ(gif.CurrentFrame(), 3);
    EXPECT_EQ(shownFrame(), 3);

    // A later paint does not start it again.
    gif.paintHappened();
    EXPECT_FALSE(gif.TimerActive());
}

TEST_F(GifAnimation, FrameOneShowsTwiceItsDelayOnlyAfterTheLoad) {
    gif.Loop = true;
    ASSERT_TRUE(load(animation({10, 20, 30})));
    clock.advance(1399);
    EXPECT_EQ(shown,
              (Timeline{{0, 1}, {200, 2}, {400, 3}, {700, 1}, {800, 2}, {1000, 3}, {1300, 1}}));
}

TEST_F(GifAnimation, ShortDelaysShowFiftyMillisecondsAndSpeedScalesEveryFrame) {
    struct Case {
        int speed;
        std::vector<int> delays;
        Timeline expected;
    };
    const Case cases[] = {
        {100, {0, 2, 0, 6}, {{0, 1}, {100, 2}, {150, 3}, {200, 4}, {260, 1}, {310, 2}}},
        {200, {10, 20, 4}, {{0, 1}, {100, 2}, {200, 3}, {225, 1}, {275, 2}}},
        {0, {10, 10}, {{0, 1}, {20000, 2}}}, // below 1 counts as 1
        {-5, {10, 10}, {{0, 1}, {20000, 2}}},
    };
    for (const Case& c : cases) {
        shown.clear();
        gif.Loop = true;
        gif.setSpeed(c.speed);
        ASSERT_TRUE(load(animation(c.delays)));
        const int64_t start = clock.nowMs();
        clock.advance(c.expected.rbegin()->first + 1);
        Timeline relative;
        for (auto [at, frame] : shown)
            relative[at - start] = frame;
        EXPECT_EQ(relative, c.expected) << "speed " << c.speed;
    }
    EXPECT_EQ(gif.Speed(), 1);
}

TEST_F(GifAnimation, RepeatCountAndLoopDecideWhenTheAnimationEnds) {
    struct Case {
        int repeatCount; // -1: no repeat block
        bool loop;
        int expectedWraps; // within 10 passes; 10 means it never ends
    };
    const Case cases[] = {
        {-1, false, 1}, {1, false, 1}, {3, false, 3}, {0, false, 10}, {-1, true, 10}, {3, true, 10},
    };
    for (const Case& c : cases) {
        TGIFImage control(clock);
        control.Animate = true;
        control.Loop = c.loop;
        int wraps = 0, changes = 0, changing = 0;
        control.OnWrapAnimation = [&] { ++wraps; };
        control.OnChange = [&] { ++changes; };
        control.OnChanging = [&] { ++changing; };
        control.OnRepaint = [&](GifRepaint) { control.paintHappened(); };
        ASSERT_TRUE(control.LoadGif(write("repeat.gif", animation({10, 10}, c.repeatCount))));
        // One pass of two frames takes 200 ms; the first takes 100 ms more.
        clock.advance(100 + 10 * 200 - 50);
        EXPECT_EQ(wraps, c.expectedWraps) << c.repeatCount << " " << c.loop;
        EXPECT_EQ(changes, changing);
        EXPECT_EQ(control.AnimationEnded(), c.expectedWraps < 10);
        EXPECT_EQ(control.Passes(), c.loop || c.repeatCount == 0 ? 1 : c.expectedWraps + 1);
        if (control.AnimationEnded()) {
            EXPECT_EQ(changes, 2 * c.expectedWraps);
        }
    }
}

TEST_F(GifAnimation, NothingTicksForOneFrameOrWithoutAnimate) {
    ASSERT_TRUE(load(animation({10})));
    EXPECT_FALSE(gif.TimerActive());

    gif.FirstImageOnly = true;
    ASSERT_TRUE(load(animation({10, 10})));
    EXPECT_EQ(gif.Picture()->frames.size(), 1u);
    EXPECT_FALSE(gif.TimerActive());

    gif.FirstImageOnly = false;
    gif.Animate = false;
    ASSERT_TRUE(load(animation({10, 10})));
    EXPECT_FALSE(gif.TimerActive());
    clock.advance(1000);
    EXPECT_EQ(shownFrame(), 1);
}

TEST_F(GifAnimation, AnimationStartsAtThePaintAfterTheLoad) {
    gif.OnRepaint = nullptr;
    ASSERT_TRUE(load(animation({10, 10})));
    EXPECT_FALSE(gif.TimerActive());
    clock.advance(1000);
    EXPECT_EQ(shownFrame(), 1);

    gif.paintHappened();
    EXPECT_TRUE(gif.TimerActive());
    clock.advance(199);
    EXPECT_EQ(shownFrame(), 1);
    clock.advance(1);
    EXPECT_EQ(shownFrame(), 2);
}

TEST_F(GifAnimation, PaintsBetweenTicksNeverChangeTheTiming) {
    // The window repaints the banner for reasons of its own many times a
    // second, and shots paint it too: none of that moves a frame change.
    gif.Loop = true;
    ASSERT_TRUE(load(animation({10, 100, 10, 100})));
    IntervalTimer windowPaints(clock, 16);
    windowPaints.OnTimer = [this] { gif.paintHappened(); };
    windowPaints.setEnabled(true);
    clock.advance(1250);
    // A repaint the control asks for itself while it runs changes nothing either.
    gif.Invalidate();
    clock.advance(2700);
    EXPECT_EQ(
        shown,
        (Timeline{
            {0, 1}, {200, 2}, {1200, 3}, {1300, 4}, {2300, 1}, {2400, 2}, {3400, 3}, {3500, 4}}));
}

TEST_F(GifAnimation, EachPassStartsOnTheClearedPicture) {
    // Transparent frames that stay (disposal none): frame 1 of the second pass
    // shows only what frame 1 draws, as on the first pass.
    gif.Loop = true;
    GifBuilder file(3, 1, kFrameColors);
    file.control(1, 10, 0).image(0, 0, 3, 1, {1, 0, 0});
    file.control(1, 10, 0).image(0, 0, 3, 1, {0, 2, 0});
    file.control(3, 10, 0).image(0, 0, 3, 1, {0, 0, 3});
    ASSERT_TRUE(load(file.bytes()));
    // Frame 1 is on screen from 0 (the load), 400 and 700.
    for (const int64_t wait : {0, 400, 300}) {
        clock.advance(wait);
        EXPECT_EQ(gif.ShownFrame(), 1);
        EXPECT_EQ(gif.Composite()->pixels(), (std::vector<uint32_t>{pixelOf(1), 0, 0}));
        EXPECT_EQ(gif.Composite()->mask(), (std::vector<uint8_t>{1, 0, 0}));
    }
}

TEST_F(GifAnimation, TimeSpentInTheTickIsTakenFromTheNextInterval) {
    // A host whose clock the test moves inside the tick.
    struct Host : TimerHost {
        int64_t now = 0;
        std::map<TimerId, std::pair<int64_t, std::function<void()>>> timers;
        TimerId next = 1;
        int64_t nowMs() const override { return now; }
        TimerId schedule(int64_t delay, std::function<void()> callback) override {
            timers[next] = {delay, std::move(callback)};
            return next++;
        }
        void cancel(TimerId id) override { timers.erase(id); }
        int64_t fireOnly() {
            EXPECT_EQ(timers.size(), 1u);
            auto node = timers.extract(timers.begin());
            now += node.mapped().first;
            node.mapped().second();
            return timers.begin()->second.first;
        }
    } host;
    TGIFImage control(host);
    control.Animate = true;
    control.Loop = true;
    int64_t spend = 0;
    control.OnChanging = [&] { host.now += spend; };
    control.OnRepaint = [&](GifRepaint) { control.paintHappened(); };
    ASSERT_TRUE(control.LoadGif(write("spent.gif", animation({10, 20}))));
    ASSERT_EQ(host.timers.begin()->second.first, 100);

    spend = 30;
    EXPECT_EQ(host.fireOnly(), 70);  // first tick: frame 1's 100 ms less 30
    EXPECT_EQ(host.fireOnly(), 170); // frame 2's 200 ms less 30
    spend = 500;
    EXPECT_EQ(host.fireOnly(), 1); // never less than 1 ms
}

TEST_F(GifAnimation, MissingFileKeepsThePictureAndItsAnimation) {
    gif.Loop = true;
    ASSERT_TRUE(load(animation({10, 10})));
    clock.advance(250);
    const size_t repaintsBefore = repaints.size();
    EXPECT_FALSE(gif.LoadGif(std::filesystem::path(::testing::TempDir()) / "no-such.gif"));
    EXPECT_FALSE(gif.LoadGif(::testing::TempDir()));
    EXPECT_EQ(repaints.size(), repaintsBefore);
    ASSERT_TRUE(gif.HasPicture());
    EXPECT_TRUE(gif.TimerActive());
    clock.advance(300);
    EXPECT_EQ(shown, (Timeline{{0, 1}, {200, 2}, {300, 1}, {400, 2}, {500, 1}}));
}

TEST_F(GifAnimation, FailedDecodeLeavesNoPicture) {
    std::string notGif = animation({10, 10});
    notGif[1] = 'X';
    GifBuilder zero(4, 4, kFrameColors);
    zero.fill(0, 0, 4, 4, 1).rawImage(0, 0, 0, 4);
    const std::pair<const char*, std::string> cases[] = {
        {"not GIF", notGif}, {"zero-size frame", zero.bytes()}, {"empty file", ""}};
    for (const auto& [name, bytes] : cases) {
        ASSERT_TRUE(load(animation({10, 10})));
        repaints.clear();
        EXPECT_FALSE(load(bytes)) << name;
        EXPECT_FALSE(gif.HasPicture()) << name;
        EXPECT_EQ(gif.Composite(), nullptr);
        EXPECT_TRUE(gif.PictureRects().empty());
        EXPECT_FALSE(gif.TimerActive()) << name;
        EXPECT_EQ(repaints, std::vector<GifRepaint>{GifRepaint::Ordinary}) << name;
    }

    ASSERT_TRUE(load(animation({10, 10})));
    gif.OnProgress = [](int percent) { return percent < 50; };
    EXPECT_FALSE(load(animation({10, 10})));
    EXPECT_FALSE(gif.HasPicture());
}

TEST_F(GifAnimation, LoadingAnotherFileStartsOverFromFrameOne) {
    ASSERT_TRUE(load(animation({10, 10}, 2)));
    EXPECT_EQ(gif.RepeatCount(), 2);
    clock.advance(2000);
    ASSERT_TRUE(gif.AnimationEnded());
    EXPECT_EQ(gif.Passes(), 3);

    shown.clear();
    const int64_t start = clock.nowMs();
    ASSERT_TRUE(load(animation({10, 10, 10})));
    EXPECT_EQ(gif.RepeatCount(), 1);
    EXPECT_EQ(gif.Passes(), 1);
    EXPECT_EQ(gif.CurrentFrame(), 1);
    EXPECT_FALSE(gif.AnimationEnded());
    clock.advance(2000);
    EXPECT_EQ(shown, (Timeline{{start, 1}, {start + 200, 2}, {start + 300, 3}}));
}

TEST_F(GifAnimation, HandlerLoadingAFileDuringATickEndsThatTick) {
    gif.Loop = true;
    ASSERT_TRUE(load(animation({10, 10})));
    const auto other = write("other.gif", animation({10, 10, 10, 10}));
    bool loaded = false;
    gif.OnChanging = [&] {
        if (clock.nowMs() == 200 && !loaded)
            loaded = gif.LoadGif(other);
    };
    clock.advance(200);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(gif.Picture()->frames.size(), 4u);
    EXPECT_EQ(gif.CurrentFrame(), 1);
    EXPECT_EQ(shownFrame(), 1);
    clock.advance(400);
    EXPECT_EQ(shown, (Timeline{{0, 1}, {400, 2}, {500, 3}, {600, 4}}));
}

TEST_F(GifAnimation, DisposalLeavesBlackTransparentSpaceForTheParent) {
    // A transparent first frame makes the control paint through its mask; the
    // second frame covers only the left half after the first is cleared.
    GifBuilder file(4, 1, kFrameColors);
    file.control(2, 10, 7).fill(0, 0, 4, 1, 1).control(0, 10).fill(0, 0, 2, 1, 2);
    ASSERT_TRUE(load(file.bytes()));
    EXPECT_TRUE(gif.PaintsThroughMask());
    clock.advance(200);
    const GifComposite& c = *gif.Composite();
    EXPECT_EQ(c.pixels(), (std::vector<uint32_t>{pixelOf(2), pixelOf(2), 0, 0}));
    EXPECT_EQ(c.mask(), (std::vector<uint8_t>{1, 1, 0, 0}));
}

TEST_F(GifAnimation, AutoSizeAndLayoutPlaceThePicture) {
    gif.Width = 100;
    gif.Height = 50;
    ASSERT_TRUE(load(animation({10})));
    EXPECT_FALSE(gif.PaintsThroughMask());
    EXPECT_EQ(gif.PictureRects(), (std::vector<GifRect>{GifRect{0, 0, 4, 2}}));
    gif.Center = true;
    EXPECT_EQ(gif.PictureRects(), (std::vector<GifRect>{GifRect{48, 24, 4, 2}}));

    gif.AutoSize = true;
    ASSERT_TRUE(load(animation({10})));
    EXPECT_EQ(gif.Width, 4);
    EXPECT_EQ(gif.Height, 2);
    EXPECT_EQ(gif.PictureRects(), (std::vector<GifRect>{GifRect{0, 0, 4, 2}}));
}

TEST_F(GifAnimation, ClickReachesTheHandler) {
    int clicks = 0;
    gif.Click();
    gif.OnClick = [&] { ++clicks; };
    gif.Click();
    EXPECT_EQ(clicks, 1);
}
