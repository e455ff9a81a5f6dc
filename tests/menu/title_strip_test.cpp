#include "MenuScreen.h"

#include "menu/FrameSteps.h"

#include <array>
#include <vector>

using namespace quendra;
using namespace quendra::test;

namespace {

std::vector<int32_t> tileXs(const ScreenState& st) {
    std::vector<int32_t> xs;
    for (int32_t i = 1; i < st.spriteCount; ++i)
        xs.push_back(st.tileSprites[size_t(i)].x);
    return xs;
}

void framesUntilUnfolded(MenuScreen& m) {
    for (int n = 0; m.st().unfolding && n < 100; ++n)
        m.frames();
}

TEST(TitleStrip, TilesUnfoldFasterEachFrameAndEachStopsExactlyAtItsStop) {
    TestDisc disc;
    disc.writeSliderLists(5, {60, 80, 40});
    MenuScreen m(disc);
    const ScreenState& st = m.st();
    ASSERT_EQ((std::array{st.tileStops[2], st.tileStops[3], st.tileStops[4]}),
              (std::array{240, 340, 400}));
    const std::vector<std::vector<int32_t>> expected = {
        {183, 183, 183}, {214, 214, 214}, {240, 253, 253},
        {240, 300, 300}, {240, 340, 355}, {240, 340, 400},
    };
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        m.frames();
        EXPECT_EQ(tileXs(st), expected[frame]) << "frame " << frame + 1;
        EXPECT_EQ(st.stripSpeed, 23 + 8 * int32_t(frame));
        EXPECT_TRUE(st.unfolding);
    }
    m.frames();
    EXPECT_FALSE(st.unfolding) << "ends in the frame after the last tile arrives";
    EXPECT_EQ(st.unfoldBoost, 0);
    EXPECT_EQ(st.stripSpeed, 63) << "keeps the last unfold speed";
    EXPECT_EQ(tileXs(st), (std::vector<int32_t>{240, 340, 400}));
}

TEST(TitleStrip, ThePointerIsIgnoredWhileUnfolding) {
    TestDisc disc(12);
    MenuScreen m(disc);
    m.st().mouseX = 790;
    m.st().mouseY = 400;
    m.frames();
    EXPECT_EQ(tileXs(m.st()), std::vector<int32_t>(11, 183));
}

TEST(TitleStrip, ScrollingStopsAtTheLeftAndRightLimits) {
    TestDisc disc(12);
    MenuScreen m(disc);
    ScreenState& st = m.st();
    framesUntilUnfolded(m);
    ASSERT_EQ(st.tileSprites[1].x, 240);
    ASSERT_EQ(st.tileSprites[11].x, 1040);

    // Right of the middle: 390 / 17 = 22 pixels left per frame until the last
    // tile would pass the right limit, 800 - 230.
    st.mouseX = 790;
    st.mouseY = 400;
    m.frames(40);
    EXPECT_EQ(st.stripSpeed, 22);
    EXPECT_EQ(st.tileSprites[11].x, 1040 - 21 * 22);
    EXPECT_EQ(st.tileSprites[1].x, 240 - 21 * 22);

    // Left of the middle: -390 / 17 = -22, until tile 1 would pass 200 + 20;
    // the unfolded resting place 240 is never reached again.
    st.mouseX = 10;
    m.frames(40);
    EXPECT_EQ(st.stripSpeed, -22);
    EXPECT_EQ(st.tileSprites[1].x, 240 - 21 * 22 + 20 * 22);
    EXPECT_EQ(tileXs(st)[1] - tileXs(st)[0], 80) << "the spacing never changes";
}

TEST(TitleStrip, FewTilesThatStartLeftOfTheRightLimitNeverScrollLeft) {
    TestDisc disc;
    MenuScreen m(disc);
    framesUntilUnfolded(m);
    m.st().mouseX = 790;
    m.st().mouseY = 400;
    m.frames(5);
    EXPECT_EQ(tileXs(m.st()), (std::vector<int32_t>{240, 320, 400}));
}

TEST(TitleStrip, OnlyThePointerInTheBandAroundTile1MovesTheStrip) {
    TestDisc disc(12);
    MenuScreen m(disc);
    ScreenState& st = m.st();
    framesUntilUnfolded(m);
    // Tile 1 spans rows 380 to 425; the band reaches 15 beyond either edge.
    for (auto [y, moves] : {std::pair{364, false}, std::pair{365, true}, std::pair{440, true},
                            std::pair{441, false}}) {
        const int32_t before = st.tileSprites[1].x;
        st.stripSpeed = 5;
        st.mouseX = 790;
        st.mouseY = y;
        m.frames();
        EXPECT_EQ(st.tileSprites[1].x != before, moves) << y;
        EXPECT_EQ(st.stripSpeed, moves ? 22 : 5) << y;
    }
}

TEST(TitleStrip, NearTheMiddleTheSpeedHalvesInsteadOfFollowingThePointer) {
    TestDisc disc(12);
    MenuScreen m(disc);
    ScreenState& st = m.st();
    framesUntilUnfolded(m);
    ASSERT_EQ(st.stripSpeed, 119) << "the last unfold speed";
    st.mouseX = 400;
    st.mouseY = 400;
    std::vector<int32_t> speeds, xs;
    for (int i = 0; i < 8; ++i) {
        m.frames();
        speeds.push_back(st.stripSpeed);
        xs.push_back(st.tileSprites[1].x);
    }
    EXPECT_EQ(speeds, (std::vector<int32_t>{59, 29, 14, 7, 3, 1, 0, 0}));
    EXPECT_EQ(xs, (std::vector<int32_t>{181, 152, 138, 131, 128, 127, 127, 127}));

    struct Case {
        int32_t mouseX, speed;
    } cases[] = {{250, 20}, {550, 20}, {249, -8}, {551, 8}, {100, -17}, {799, 23}};
    for (const Case& c : cases) {
        st.stripSpeed = 40;
        st.mouseX = c.mouseX;
        m.frames();
        EXPECT_EQ(st.stripSpeed, c.speed) << c.mouseX;
        EXPECT_EQ(st.stripOffset, c.mouseX - 400) << c.mouseX;
    }
}

TEST(TitleStrip, HitTestFindsTheTileUnderThePointerRightOfTheDemoPanel) {
    TestDisc disc;
    MenuScreen m(disc);
    framesUntilUnfolded(m);
    // Tiles 60 x 45 at x 240, 320, 400, y 380; the demo panel ends at 200.
    struct Case {
        const char* what;
        int32_t tile1X, mouseX, mouseY, hit;
    } cases[] = {
        {"inside", 240, 241, 400, 1},
        {"on the left edge", 240, 240, 400, -1},
        {"on the right edge", 240, 300, 400, 1},
        {"past the right edge", 240, 301, 400, -1},
        {"top row", 240, 250, 380, 1},
        {"bottom row", 240, 250, 425, 1},
        {"below", 240, 250, 426, -1},
        {"left edge on the demo panel's edge", 200, 230, 400, -1},
        {"left edge right of the demo panel", 201, 230, 400, 1},
        {"overlapping tile 2: the later wins", 320, 330, 400, 2},
        {"no tile", 240, 310, 400, -1},
    };
    for (const Case& c : cases) {
        ScreenState st = m.st();
        st.tileSprites[1].x = c.tile1X;
        st.hoverTile = 3;
        st.mouseX = c.mouseX;
        st.mouseY = c.mouseY;
        hitTestStrip(st);
        EXPECT_EQ(st.hoverTile, c.hit) << c.what;
        EXPECT_EQ(st.lastHoverTile, 3) << c.what;
    }
}

TEST(TitleStrip, EveryTileHasAFrameAndTheHoveredOneAYellowFrameInside) {
    TestDisc disc;
    MenuScreen m(disc);
    framesUntilUnfolded(m);
    m.st().stripSpeed = 0;
    m.st().mouseX = 330;
    m.st().mouseY = 400;
    m.frames();
    ASSERT_EQ(m.st().hoverTile, 2);
    const Pixel tile1 = ColorMatch(RGB(200, 40, 60));
    const Pixel tile2 = ColorMatch(RGB(200, 50, 60));
    EXPECT_EQ(m.count({240, 380, 300, 425}, kFrame), 2 * 60 + 2 * 43);
    EXPECT_EQ(m.at(241, 381), tile1);
    EXPECT_EQ(m.count({320, 380, 380, 425}, kFrame), 2 * 60 + 2 * 43);
    EXPECT_EQ(m.count({320, 380, 380, 425}, kYellow), 2 * 58 + 2 * 41);
    EXPECT_EQ(m.at(321, 381), kYellow);
    EXPECT_EQ(m.at(378, 423), kYellow);
    EXPECT_EQ(m.at(322, 382), tile2);
}

} // namespace
