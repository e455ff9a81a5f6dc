#include "gif/GifPlacement.h"

#include <gtest/gtest.h>

using namespace quendra;

TEST(GifPlacement, PictureRectangleFollowsTheLayoutProperties) {
    struct Case {
        const char* name;
        int pictureWidth, pictureHeight;
        GifLayout layout;
        GifRect expected;
    };
    // The control is 100 x 50 throughout.
    const Case cases[] = {
        {"plain", 40, 20, {}, {0, 0, 40, 20}},
        {"plain, larger than the control", 200, 80, {}, {0, 0, 200, 80}},
        {"centred", 40, 20, {.Center = true}, {30, 15, 40, 20}},
        {"centred, larger", 200, 20, {.Center = true}, {-50, 15, 200, 20}},
        {"stretched", 40, 40, {.Stretch = true}, {0, 0, 100, 50}},
        {"ratio, height bound", 40, 40, {.StretchRatio = true}, {0, 0, 50, 50}},
        {"ratio, width bound", 80, 20, {.StretchRatio = true}, {0, 0, 100, 25}},
        {"ratio, centred", 40, 40, {.Center = true, .StretchRatio = true}, {25, 0, 50, 50}},
        {"big only, smaller picture",
         40,
         20,
         {.Stretch = true, .StretchBigOnly = true},
         {0, 0, 40, 20}},
        {"big only, taller picture",
         40,
         60,
         {.Stretch = true, .StretchBigOnly = true},
         {0, 0, 100, 50}},
        {"big only, ratio",
         200,
         50,
         {.StretchRatio = true, .StretchBigOnly = true},
         {0, 0, 100, 25}},
        {"big only without stretching", 200, 50, {.StretchBigOnly = true}, {0, 0, 200, 50}},
    };
    for (const Case& c : cases) {
        const auto rects = pictureRects(100, 50, c.pictureWidth, c.pictureHeight, c.layout);
        ASSERT_EQ(rects.size(), 1u) << c.name;
        EXPECT_EQ(rects[0], c.expected) << c.name;
    }
}

TEST(GifPlacement, TileRepeatsFromTheTopLeftOverTheWholeControl) {
    const auto rects =
        pictureRects(100, 50, 40, 20, {.Center = true, .Stretch = true, .Tile = true});
    std::vector<GifRect> expected;
    for (int top : {0, 20, 40})
        for (int left : {0, 40, 80})
            expected.push_back({left, top, 40, 20});
    EXPECT_EQ(rects, expected);
}

TEST(GifPlacement, NoPictureHasNoRectangle) {
    EXPECT_TRUE(pictureRects(100, 50, 0, 0, {}).empty());
    EXPECT_TRUE(pictureRects(100, 50, 0, 0, {.Tile = true}).empty());
}
