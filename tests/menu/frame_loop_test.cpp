/*
 * Checks the main screen's frame loop by driving idle passes by hand. Nothing runs while the draw
 * surface is finalized, and the first frame hides the curtains. Each drawn frame is presented
 * once, while a frame that raises an error is dropped without presenting and the next frame starts
 * over. Black background pixels are not repainted, and the separator row under the top panels
 * depends on where the feature panel is.
 */
#include "MenuScreen.h"

#include "formats/Picture.h"

using namespace quendra;
using namespace quendra::test;

namespace {

// Finalize leaves the screen unable to draw, so the panel keeps its starting y of 107 - 230 = -123
// and none of the state flags changes.
TEST(FrameLoop, NothingAtAllHappensWhileTheScreenIsNotReadyToDraw) {
    TestDisc disc;
    MenuScreen m(disc);
    m.form.DxDraw.Finalize();
    m.frames(3);
    EXPECT_EQ(m.output.presents, 0);
    EXPECT_TRUE(m.st().firstFrame);
    EXPECT_TRUE(m.form.controls.curtains.visible);
    EXPECT_EQ(m.st().panelState, -1);
    EXPECT_EQ(m.st().panelSprites[0].y, 107 - 230);
    EXPECT_TRUE(m.st().unfolding);
}

TEST(FrameLoop, FirstFrameLiftsTheCurtainsAndEveryFrameIsPresented) {
    TestDisc disc;
    MenuScreen m(disc);
    m.st().shownSlot = 2;
    m.frames();
    EXPECT_FALSE(m.form.controls.curtains.visible);
    EXPECT_FALSE(m.st().firstFrame);
    EXPECT_FALSE(m.st().featureTextPending);
    EXPECT_EQ(m.st().shownSlot, 0);
    EXPECT_EQ(m.output.presents, 1);
    EXPECT_EQ(m.at(790, 300), kBackground);
    m.frames(2);
    EXPECT_EQ(m.output.presents, 3);
}

// The disc data is the four-slot lines plus a *disctwo line, while the top panel list holds only
// panel_top_none, so the top panel index stays at -1.
TEST(FrameLoop, AnErrorEndsTheFrameWithoutPresentingAndTheNextFrameStartsAfresh) {
    // A second disc without its top panel picture cannot fetch it.
    TestDisc disc;
    auto lines = TestDisc::discDataLines(4);
    lines.push_back("*disctwo");
    disc.writeDiscData(lines);
    disc.writeImageList("engine/images/top_panels.dxg",
                        {TestDisc::item("panel_top_none", 800, 100, 0x402000)});
    MenuScreen m(disc);
    ASSERT_EQ(m.st().topPanelIndex, -1);
    // Clearing the log here leaves only the errors raised by the frames below.
    m.log.str("");

    m.frames(2);
    EXPECT_EQ(m.log.str(), "error \"List index out of bounds (-1)\"\n"
                           "error \"List index out of bounds (-1)\"\n");
    EXPECT_EQ(m.output.presents, 0);
    EXPECT_EQ(m.st().panelSprites[0].y, -83) << "the steps before the failing one ran each time";
    EXPECT_EQ(m.st().menuHeight, 0);

    // With a valid index the frame is presented, and the panel goes on from -83 to -63 rather than
    // starting over.
    m.st().topPanelIndex = 0;
    m.frames();
    EXPECT_EQ(m.output.presents, 1);
    EXPECT_EQ(m.st().panelSprites[0].y, -63);
}

TEST(FrameLoop, BlackBackgroundPixelsKeepWhatEarlierFramesDrewThere) {
    TestDisc disc;
    // Every row is the background colour except columns 600 to 799, which are black.
    std::vector<Pixel> pixels(size_t(800) * 573, kBackground);
    for (size_t y = 0; y < 573; ++y)
        std::fill_n(pixels.begin() + ptrdiff_t(y * 800 + 600), 200, Pixel(0));
    disc.writeFile("engine/images/mainbg.bmp",
                   Picture::bitmapFromPixels(800, 573, pixels).writePayload().substr(4));
    MenuScreen m(disc);
    m.framesUntilIdle();
    // The feature panel rests with its picture from row 136 down; above it,
    // the rows it passed through on its way down.
    const Pixel panel = ColorMatch(RGB(40, 80, 160));
    EXPECT_EQ(m.at(700, 140), panel);
    EXPECT_EQ(m.at(700, 120), panel) << "a trail on black";
    EXPECT_EQ(m.at(500, 120), kBackground) << "repainted where the background is not black";
}

// At -103 all of row 137 is frame colour; one step later, at -83, columns 720 and on no longer
// are.
TEST(FrameLoop, SeparatorLineRunsTheWholeWidthOnlyWhileTheShownPanelIsUp) {
    TestDisc disc;
    MenuScreen m(disc);
    m.frames();
    ASSERT_EQ(m.st().panelSprites[0].y, -103);
    EXPECT_EQ(m.count({0, 137, 800, 138}, kFrame), 800);
    EXPECT_EQ(m.at(400, 136), kBackground);
    EXPECT_EQ(m.at(400, 138), kBackground);
    m.frames();
    ASSERT_EQ(m.st().panelSprites[0].y, -83);
    EXPECT_EQ(m.count({0, 137, 720, 138}, kFrame), 720);
    EXPECT_EQ(m.count({720, 137, 800, 138}, kFrame), 0);
}

} // namespace
