#include "BannerForm.h"
#include "banners/BannerRandom.h"

#include <gtest/gtest.h>

using namespace quendra;
using quendra::test::BannerForm;
using quendra::test::TestDisc;
using quendra::test::writeBanners;

namespace {

// The program's generator from seed 0, drawing from nine; worked out once
// outside the program.
constexpr int32_t kFirstDraws[] = {0, 0, 7, 1, 2, 6, 2, 1, 3, 3};

TEST(BannerRandom, DrawsTheProgramsSequenceFromSeedZero) {
    BannerRandom random;
    for (int32_t expected : kFirstDraws)
        EXPECT_EQ(random.draw(9), expected);
}

TEST(BannerRotation, EveryTenSecondsShowsTheNextDrawnBannerThatExists) {
    struct Case {
        std::initializer_list<int> files;
        std::vector<int32_t> shown; // currentBanner after each tick
    } cases[] = {
        // Every draw names a file.
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 7, 1, 2, 6, 2, 1, 3, 3}},
        // The one file there is shown again at every tick.
        {{3}, {3, 3, 3, 3, 3}},
        // Draws that name no file are used up: 0 0 7 1 | 2 6 | 2 1 | 3 3 0 4 0 7 0 2 8 3 6.
        {{1, 6}, {1, 6, 1, 6}},
    };
    for (const Case& c : cases) {
        TestDisc disc(3);
        writeBanners(disc, c.files);
        BannerForm s(disc);
        s.clock.advance(9999);
        EXPECT_EQ(s.form.state.currentBanner, 1) << "the first tick comes after 10 s";
        s.clock.advance(1);
        for (size_t tick = 0; tick < c.shown.size(); ++tick) {
            if (tick > 0)
                s.clock.advance(10000);
            const int32_t n = c.shown[tick];
            EXPECT_EQ(s.form.state.currentBanner, n) << "tick " << tick + 1;
            EXPECT_EQ(s.adbannerWidth(), n + 1) << "banner" << n << ".gif shown";
        }
        EXPECT_EQ(s.effects(), "");
    }
}

TEST(BannerRotation, WithNoBannerFileLeftTheBannerStaysAsItIs) {
    TestDisc disc(3);
    writeBanners(disc, {1});
    BannerForm s(disc);
    ASSERT_EQ(s.adbannerWidth(), 2);
    disc.removeFile("engine/images/banners/banner1.gif");
    s.clock.advance(30000);
    EXPECT_EQ(s.form.state.currentBanner, 1);
    EXPECT_EQ(s.adbannerWidth(), 2) << "the picture stays";
    EXPECT_TRUE(s.form.bannerpush.Enabled());
    EXPECT_EQ(s.effects(), "");

    // Once a file is back, the rotation goes on.
    writeBanners(disc, {5});
    s.clock.advance(10000);
    EXPECT_EQ(s.form.state.currentBanner, 5);
    EXPECT_EQ(s.adbannerWidth(), 6);
}

} // namespace
