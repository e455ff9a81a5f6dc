#include "gfx/ShownPicture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace quendra;

namespace {

// A picture narrower and lower than its back buffer, and not a whole number
// of the comparison's eight-pixel steps wide, so the last columns go the slow
// way.
constexpr int32_t kWidth = 21, kHeight = 5;
constexpr int32_t kBufferWidth = 30, kBufferHeight = 7;

// What the picture must hold for the visible part of `buffer`.
std::vector<uint32_t> expectedPixels(const TDrawSurface& buffer) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            pixels.push_back(0xFF000000u | buffer.pixel(x, y));
    return pixels;
}

std::vector<uint32_t> pixelsOf(const ShownPicture& picture) {
    return std::vector<uint32_t>(picture.pixels(),
                                 picture.pixels() + size_t(kWidth) * size_t(kHeight));
}

struct Change {
    int32_t x, y;
    Pixel value;
};

struct ChangeCase {
    const char* name;
    std::vector<Change> changes;
    TRect expected;
};

TEST(ShownPicture, AnswersTheSmallestRectangleAroundWhatChanged) {
    const std::vector<ChangeCase> cases = {
        {"nothing", {}, TRect{}},
        {"top-left pixel", {{0, 0, 0x123456}}, TRect{0, 0, 1, 1}},
        {"bottom-right pixel", {{20, 4, 0x00FF00}}, TRect{20, 4, 21, 5}},
        {"first pixel of the second step", {{8, 2, 0x010101}}, TRect{8, 2, 9, 3}},
        {"last pixel of the first step", {{7, 1, 0xFFFFFF}}, TRect{7, 1, 8, 2}},
        {"in the columns past the steps", {{17, 3, 0x800000}}, TRect{17, 3, 18, 4}},
        {"two far apart", {{2, 1, 0x0000FF}, {19, 3, 0x00FF00}}, TRect{2, 1, 20, 4}},
        {"a whole row", {{0, 2, 1}, {20, 2, 1}}, TRect{0, 2, 21, 3}},
        {"only outside the visible part", {{21, 0, 0xFFFFFF}, {3, 5, 0xFFFFFF}}, TRect{}},
        {"only the bits outside the colour", {{5, 2, 0xAB000000}}, TRect{}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawSurface buffer;
        buffer.setSize(kBufferWidth, kBufferHeight);
        ShownPicture picture(kWidth, kHeight);
        EXPECT_EQ(picture.take(buffer), TRect{}) << "a black buffer on a black picture";
        for (const Change& change : c.changes)
            buffer.setPixel(change.x, change.y, change.value);
        EXPECT_EQ(picture.take(buffer), c.expected);
        EXPECT_EQ(pixelsOf(picture), expectedPixels(buffer));
        EXPECT_EQ(picture.take(buffer), TRect{}) << "the same frame again";
    }
}

// Frame after frame of scattered changes: the picture always matches the
// buffer, and the answered rectangle holds every pixel that changed and has
// one on each of its edges.
TEST(ShownPicture, FollowsFrameAfterFrame) {
    TDrawSurface buffer;
    buffer.setSize(kBufferWidth, kBufferHeight);
    ShownPicture picture(kWidth, kHeight);
    std::mt19937 random(17);
    for (int frame = 0; frame < 300; ++frame) {
        const std::vector<uint32_t> before = pixelsOf(picture);
        const int count = int(random() % 4);
        for (int i = 0; i < count; ++i)
            buffer.setPixel(int32_t(random() % kBufferWidth), int32_t(random() % kBufferHeight),
                            Pixel(random() % 3) * 0x7F7F7Fu);
        const TRect changed = picture.take(buffer);
        const std::vector<uint32_t> after = expectedPixels(buffer);
        ASSERT_EQ(pixelsOf(picture), after) << "frame " << frame;
        TRect bound{kWidth, kHeight, 0, 0};
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                if (before[size_t(y * kWidth + x)] != after[size_t(y * kWidth + x)])
                    bound = {std::min(bound.left, x), std::min(bound.top, y),
                             std::max(bound.right, x + 1), std::max(bound.bottom, y + 1)};
        ASSERT_EQ(changed, bound.empty() ? TRect{} : bound) << "frame " << frame;
    }
}

TEST(ShownPicture, KeepsWhatASmallerBufferDoesNotReach) {
    TDrawSurface wide;
    wide.setSize(kBufferWidth, kBufferHeight);
    wide.setPixel(20, 4, 0x112233);
    ShownPicture picture(kWidth, kHeight);
    picture.take(wide);
    TDrawSurface small;
    small.setSize(4, 2);
    small.setPixel(3, 1, 0x445566);
    EXPECT_EQ(picture.take(small), (TRect{3, 1, 4, 2}));
    EXPECT_EQ(picture.pixels()[1 * kWidth + 3], 0xFF445566u);
    EXPECT_EQ(picture.pixels()[4 * kWidth + 20], 0xFF112233u);
    TDrawSurface none;
    EXPECT_EQ(picture.take(none), TRect{});
}

} // namespace
