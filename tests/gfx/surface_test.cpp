#include "common/Error.h"
#include "gfx/Surface.h"

#include <gtest/gtest.h>

#include <string>

using namespace quendra;

namespace {

// Every pixel names its own position, so a misplaced copy shows.
void fillNumbered(TDrawSurface& s, Pixel base) {
    for (int32_t y = 0; y < s.height(); ++y)
        for (int32_t x = 0; x < s.width(); ++x)
            s.setPixel(x, y, base + Pixel(y * 256 + x + 1));
}

void fillWith(TDrawSurface& s, Pixel p) {
    for (int32_t y = 0; y < s.height(); ++y)
        for (int32_t x = 0; x < s.width(); ++x)
            s.setPixel(x, y, p);
}

struct CopyCase {
    const char* name;
    int32_t x, y;
    TRect r;
};

// What a copy must leave at each destination pixel, worked out pixel by pixel
// rather than by cutting rectangles.
Pixel expectedAfterCopy(const TDrawSurface& before, const TDrawSurface& src, const CopyCase& c,
                        int32_t dx, int32_t dy, bool transparent) {
    const int64_t sx = int64_t(dx) - c.x + c.r.left, sy = int64_t(dy) - c.y + c.r.top;
    const bool inside = sx >= c.r.left && sx < c.r.right && sy >= c.r.top && sy < c.r.bottom &&
                        sx >= 0 && sx < src.width() && sy >= 0 && sy < src.height();
    if (!inside)
        return before.pixel(dx, dy);
    const Pixel p = src.pixel(int32_t(sx), int32_t(sy));
    return transparent && p == src.transparentKey() ? before.pixel(dx, dy) : p;
}

class DrawRectClip : public ::testing::TestWithParam<CopyCase> {};

TEST_P(DrawRectClip, CopiesExactlyTheOverlapOfBothSurfaces) {
    const CopyCase& c = GetParam();
    TDrawSurface src, dest, before;
    src.setSize(12, 9);
    fillNumbered(src, 0x100000);
    for (TDrawSurface* d : {&dest, &before}) {
        d->setSize(10, 8);
        fillWith(*d, 0x00ABCDEF);
    }
    DrawRect(dest, c.x, c.y, c.r, &src, false);
    for (int32_t y = 0; y < dest.height(); ++y)
        for (int32_t x = 0; x < dest.width(); ++x)
            ASSERT_EQ(dest.pixel(x, y), expectedAfterCopy(before, src, c, x, y, false))
                << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawRectClip,
    ::testing::Values(
        CopyCase{"inside", 2, 1, {3, 2, 7, 6}}, CopyCase{"negativeX", -3, 0, {0, 0, 6, 4}},
        CopyCase{"negativeY", 1, -2, {1, 1, 5, 6}}, CopyCase{"negativeBoth", -4, -5, {0, 0, 12, 9}},
        CopyCase{"farRightAndBottom", 7, 6, {0, 0, 12, 9}},
        CopyCase{"xAtWidth", 10, 0, {0, 0, 4, 4}}, CopyCase{"yAtHeight", 0, 8, {0, 0, 4, 4}},
        CopyCase{"xPastWidth", 11, 0, {-5, 0, 4, 4}},
        CopyCase{"sourceRectBeforeOrigin", 2, 2, {-3, -2, 4, 4}},
        CopyCase{"sourceRectPastEnd", 0, 0, {8, 6, 15, 12}},
        CopyCase{"bothSidesCut", -2, 3, {-1, 0, 20, 20}}, CopyCase{"emptyRect", 1, 1, {4, 4, 4, 6}},
        CopyCase{"mirrored", 1, 1, {6, 1, 2, 5}},
        CopyCase{"hugeOffsets", -2147483647, 0, {0, 0, 2147483647, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawRect, KeyedCopyLeavesKeyPixelsAndIgnoresTopByte) {
    TDrawSurface src, dest;
    src.setSize(4, 1);
    dest.setSize(4, 1);
    fillWith(dest, 0x00777777);
    // A key never set is black; a rasteriser may have set the top byte.
    src.setPixel(0, 0, 0x00000000);
    src.setPixel(1, 0, 0xFF000000);
    src.setPixel(2, 0, 0x00010000);
    src.setPixel(3, 0, 0x00FFFFFF);
    DrawRect(dest, 0, 0, SurfaceBounds(src), &src, true);
    EXPECT_EQ(dest.pixel(0, 0), 0x777777u);
    EXPECT_EQ(dest.pixel(1, 0), 0x777777u);
    EXPECT_EQ(dest.pixel(2, 0), 0x010000u);
    EXPECT_EQ(dest.pixel(3, 0), 0xFFFFFFu);

    // A set key is matched on its colour bits alone.
    fillWith(dest, 0x00777777);
    src.setTransparentKey(0xEE123456);
    src.setPixel(0, 0, 0xAB123456);
    DrawRect(dest, 0, 0, SurfaceBounds(src), &src, true);
    EXPECT_EQ(dest.pixel(0, 0), 0x777777u);
    EXPECT_EQ(dest.pixel(1, 0), 0x000000u);

    // Without transparency the key colour is copied like any other.
    fillWith(dest, 0x00777777);
    DrawRect(dest, 0, 0, SurfaceBounds(src), &src, false);
    EXPECT_EQ(dest.pixel(0, 0), 0x123456u);
}

TEST(DrawRect, KeyedCopyClipsLikeOpaque) {
    const CopyCase c{"keyed", -1, 2, {1, 0, 12, 9}};
    TDrawSurface src, dest, before;
    src.setSize(12, 9);
    fillNumbered(src, 0);
    src.setTransparentKey(src.pixel(4, 3));
    for (TDrawSurface* d : {&dest, &before}) {
        d->setSize(10, 8);
        fillWith(*d, 0x00ABCDEF);
    }
    DrawRect(dest, c.x, c.y, c.r, &src, true);
    for (int32_t y = 0; y < dest.height(); ++y)
        for (int32_t x = 0; x < dest.width(); ++x)
            ASSERT_EQ(dest.pixel(x, y), expectedAfterCopy(before, src, c, x, y, true));
    EXPECT_EQ(dest.pixel(2, 5), 0xABCDEFu);
}

TEST(DrawRect, NoSourceDrawsNothing) {
    TDrawSurface dest;
    dest.setSize(2, 2);
    fillWith(dest, 5);
    DrawRect(dest, 0, 0, {0, 0, 2, 2}, nullptr, false);
    EXPECT_EQ(dest.pixel(1, 1), 5u);
}

TEST(DrawRect, OverlappingCopyWithinOneSurface) {
    TDrawSurface s;
    s.setSize(3, 4);
    fillNumbered(s, 0);
    DrawRect(s, 0, 1, {0, 0, 3, 3}, &s, false);
    for (int32_t y = 1; y < 4; ++y)
        EXPECT_EQ(s.pixel(2, y), Pixel((y - 1) * 256 + 3)) << y;
}

TEST(FillAdd, AddsChannelWiseAndSaturates) {
    struct Case {
        Pixel before;
        TColor color;
        Pixel after;
    };
    const Case cases[] = {
        {0x00FFFFFF, clBlueGlow, 0xFFFFFF},            // white stays white
        {0x00000000, clBlueGlow, 0x000080},            // black turns blue 128
        {0x00123456, 0, 0x123456},                     // no colour, no change
        {0x00010203, RGB(16, 32, 64), 0x112243},       // red of the colour is the low byte
        {0x00C080F0, RGB(0x50, 0x90, 0x20), 0xFFFFFF}, // every channel clamps
        {0xFF000010, 0x80000005, 0xFFFFFF},            // system colour (window: white)
    };
    for (const Case& c : cases) {
        TDrawSurface s;
        s.setSize(1, 1);
        s.setPixel(0, 0, c.before);
        FillAdd(s, {0, 0, 1, 1}, c.color);
        EXPECT_EQ(s.pixel(0, 0), c.after) << std::hex << c.before << " + " << c.color;
    }
}

TEST(FillAdd, TouchesOnlyTheRectangleCutToTheSurface) {
    TDrawSurface s;
    s.setSize(4, 3);
    FillAdd(s, {2, -5, 100, 2}, clBlueGlow);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(s.pixel(x, y), x >= 2 && y < 2 ? 0x80u : 0u) << x << "," << y;

    TDrawSurface empty;
    FillAdd(empty, {0, 0, 10, 10}, clBlueGlow);
    EXPECT_TRUE(empty.empty());
}

TEST(Surface, SetSizeClearsStorageAndResetsKey) {
    TDrawSurface s;
    EXPECT_TRUE(s.empty());
    s.setSize(3, 2);
    s.setPixel(2, 1, 0x123456);
    s.setTransparentKey(0x00FF00FF);
    s.setSize(5, 4);
    EXPECT_EQ(s.transparentKey(), 0u);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(s.pixel(x, y), 0u);
    s.setSize(0, 0);
    EXPECT_TRUE(s.empty());
}

TEST(Surface, RefusesAbsurdSizes) {
    TDrawSurface s;
    s.setSize(2, 2);
    for (auto [w, h] : {std::pair{-1, 10}, {10, -1}, {16385, 1}, {1, 16385}}) {
        try {
            s.setSize(w, h);
            ADD_FAILURE() << w << "x" << h << " was made";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "Surface cannot be made");
        }
    }
    EXPECT_EQ(s.width(), 2);
}

} // namespace
