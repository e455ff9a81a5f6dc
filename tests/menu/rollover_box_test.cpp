/*
 * Checks the rollover box under the tile strip. Pointing at a tile drops the box under that tile
 * with the tile's title and three description lines. Pointing away raises the box back behind the
 * strip, still showing the last text it had. StripScreen waits for the opening to finish and then
 * stops the strip, so the tiles stay at their resting columns.
 */
#include "MenuScreen.h"

#include "form/FormFonts.h"

#include <vector>

using namespace quendra;
using namespace quendra::test;

namespace {

// Tiles at rest at 240, 320 and 400 (60 x 45 at y 380); the box (230 x 70,
// transparent all over) rests at 428 - 70 and drops to 428.
struct StripScreen {
    StripScreen() : m(disc) {
        m.framesUntilIdle();
        // A speed of zero keeps the tiles at 240, 320 and 400 for the hit tests.
        m.st().stripSpeed = 0;
    }
    void pointAt(int32_t x, int32_t y) {
        m.st().mouseX = x;
        m.st().mouseY = y;
    }
    TestDisc disc;
    MenuScreen m;
};

TFont titleFont() {
    return fontOf(sourceFont(), sourceFont().Size(), {fsBold}, clMenuOrange);
}
TFont rolloutFont() {
    TFont font = menusourceFont();
    font.Color = clWhite;
    return font;
}

TEST(RolloverBox, DropsUnderTheHoveredTileWithItsTitleAndDescription) {
    StripScreen s;
    ScreenState& st = s.m.st();
    ASSERT_EQ(st.infoPanel.y, 358);
    s.pointAt(250, 400);
    std::vector<int32_t> ys;
    for (int i = 0; i < 6; ++i) {
        s.m.frames();
        ys.push_back(st.infoPanel.y);
        EXPECT_EQ(st.infoPanel.x, 240) << "follows the tile at once";
    }
    // The box drops 15 rows a frame from 358 and stops at 428 rather than 433.
    EXPECT_EQ(ys, (std::vector<int32_t>{373, 388, 403, 418, 428, 428}));
    EXPECT_EQ(st.hoverBlockLine, s.m.form.source.FindLine("*BEGIN1"));

    const TDrawSurface& back = s.m.form.DxDraw.BackBuffer();
    EXPECT_TRUE(textAt(back, 245, 435, "Game 1", titleFont(), kBackground));
    EXPECT_TRUE(textAt(back, 245, 455, "Roll one 1", rolloutFont(), kBackground));
    EXPECT_TRUE(textAt(back, 245, 466, "Roll two 1", rolloutFont(), kBackground));
    EXPECT_TRUE(textAt(back, 245, 477, "Roll three 1", rolloutFont(), kBackground));

    // Straight on to the next tile: the box stays down and its text changes.
    s.pointAt(330, 400);
    s.m.frames();
    EXPECT_EQ((std::tuple{st.infoPanel.x, st.infoPanel.y}), (std::tuple{320, 428}));
    EXPECT_TRUE(textAt(back, 325, 435, "Game 2", titleFont(), kBackground));
    EXPECT_TRUE(textAt(back, 325, 477, "Roll three 2", rolloutFont(), kBackground));
}

TEST(RolloverBox, RisesWithTheLastHoveredTitleAndRestsBehindTheStrip) {
    StripScreen s;
    ScreenState& st = s.m.st();
    s.pointAt(330, 400);
    s.m.frames(6);
    s.pointAt(330, 300);
    const TDrawSurface& back = s.m.form.DxDraw.BackBuffer();

    // Rising goes 25 rows a frame, from 428 through 403, 378 and 353; the frame after that settles
    // the box at 358.
    s.m.frames();
    EXPECT_EQ(st.infoPanel.y, 403);
    EXPECT_EQ(st.lastHoverTile, 2);
    EXPECT_TRUE(textAt(back, 325, 452, "Roll three 2", rolloutFont(), kBackground));

    // No tile is remembered any more; the box keeps the title it showed.
    s.m.frames();
    EXPECT_EQ(st.infoPanel.y, 378);
    EXPECT_EQ(st.lastHoverTile, -1);
    EXPECT_EQ(st.hoverBlockLine, s.m.form.source.FindLine("*BEGIN2"));
    EXPECT_TRUE(textAt(back, 325, 427, "Roll three 2", rolloutFont(), kBackground));

    s.m.frames();
    EXPECT_EQ(st.infoPanel.y, 353);
    s.m.frames();
    EXPECT_EQ(st.infoPanel.y, 358) << "rests at its resting y";
    EXPECT_EQ(s.m.count({320, 426, 560, 500}, kBackground), 240 * 74) << "no text at rest";
    s.m.frames();
    EXPECT_EQ(st.infoPanel.y, 358);
}

} // namespace
