#include "gif/GifComposite.h"

#include "gif/GifBuilder.h"

#include <gtest/gtest.h>

using namespace quendra;
using quendra::test::GifBuilder;
using quendra::test::Rgb;

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
const std::vector<Rgb> kColors = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

GifPicture decode(GifBuilder& gif) {
    auto picture = decodeGif(gif.bytes());
    if (!picture)
        throw std::runtime_error("test picture did not decode");
    return *picture;
}

// One row of the composite, as pixels and as mask bytes.
std::vector<uint32_t> pixelRow(const GifComposite& c, int y) {
    auto start = c.pixels().begin() + y * c.width();
    return {start, start + c.width()};
}
std::vector<uint8_t> maskRow(const GifComposite& c, int y) {
    auto start = c.mask().begin() + y * c.width();
    return {start, start + c.width()};
}

} // namespace

TEST(GifComposite, StartsBlackWithAMaskOnlyWhenAFrameIsTransparent) {
    GifBuilder opaque(3, 2, kColors);
    opaque.fill(0, 0, 3, 2, 1);
    GifPicture plain = decode(opaque);
    GifComposite withoutMask(plain);
    EXPECT_EQ(withoutMask.pixels(), std::vector<uint32_t>(6, 0));
    EXPECT_FALSE(withoutMask.hasMask());

    GifBuilder later(3, 2, kColors);
    later.fill(0, 0, 3, 2, 1).control(0, 0, 2).fill(0, 0, 1, 1, 1);
    GifPicture masked = decode(later);
    GifComposite withMask(masked);
    EXPECT_EQ(withMask.pixels(), std::vector<uint32_t>(6, 0));
    EXPECT_EQ(withMask.mask(), std::vector<uint8_t>(6, 0));
}

TEST(GifComposite, TransparentPixelsKeepWhatIsUnderThem) {
    GifBuilder gif(4, 1, kColors);
    gif.control(0, 0, 0)
        .image(0, 0, 4, 1, {1, 0, 1, 0})
        .control(0, 0, 3)
        .image(0, 0, 4, 1, {2, 2, 3, 3})
        .image(1, 0, 2, 1, {3, 1}); // not transparent: replaces its whole rectangle
    GifPicture picture = decode(gif);
    GifComposite c(picture);

    c.compose(0);
    EXPECT_EQ(pixelRow(c, 0), (std::vector<uint32_t>{kRed, 0, kRed, 0}));
    EXPECT_EQ(maskRow(c, 0), (std::vector<uint8_t>{1, 0, 1, 0}));
    c.compose(1);
    EXPECT_EQ(pixelRow(c, 0), (std::vector<uint32_t>{kGreen, kGreen, kRed, 0}));
    EXPECT_EQ(maskRow(c, 0), (std::vector<uint8_t>{1, 1, 1, 0}));
    c.compose(2);
    EXPECT_EQ(pixelRow(c, 0), (std::vector<uint32_t>{kGreen, kBlue, kRed, 0}));
    EXPECT_EQ(maskRow(c, 0), (std::vector<uint8_t>{1, 1, 1, 0}));
}

TEST(GifComposite, DisposalMethodsClearKeepOrRestoreTheRectangle) {
    struct Case {
        int disposal;
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> mask;
    };
    // Frame 1 covers the row in red (opaque) except a transparent hole at x 3;
    // frame 2 puts blue over x 1-2, then is disposed.
    const std::vector<uint32_t> cleared = {kRed, 0, 0, 0};
    const std::vector<uint8_t> clearedMask = {1, 0, 0, 0};
    const std::vector<uint32_t> kept = {kRed, kBlue, kBlue, 0};
    const std::vector<uint8_t> keptMask = {1, 1, 1, 0};
    const Case cases[] = {
        {0, kept, keptMask},       {1, kept, keptMask},
        {2, cleared, clearedMask}, {3, {kRed, kRed, kRed, 0}, {1, 1, 1, 0}},
        {4, cleared, clearedMask}, {5, cleared, clearedMask},
        {6, cleared, clearedMask}, {7, cleared, clearedMask},
    };
    for (const Case& k : cases) {
        GifBuilder gif(4, 1, kColors);
        gif.control(1, 0, 2)
            .image(0, 0, 4, 1, {1, 1, 1, 2})
            .control(k.disposal, 0)
            .fill(1, 0, 2, 1, 3);
        GifPicture picture = decode(gif);
        GifComposite c(picture);
        c.compose(0);
        c.dispose(0);
        c.compose(1);
        c.dispose(1);
        EXPECT_EQ(pixelRow(c, 0), k.pixels) << "disposal " << k.disposal;
        EXPECT_EQ(maskRow(c, 0), k.mask) << "disposal " << k.disposal;
    }
}

TEST(GifComposite, RestoreBringsBackPixelsAndMaskUnderTheFrame) {
    // Frame 2 (disposal 3) lies half over frame 1's red and half over the
    // transparent background; after it, red and transparency are back.
    GifBuilder gif(4, 2, kColors);
    gif.control(1, 0, 0)
        .fill(0, 0, 2, 2, 1)
        .control(3, 0)
        .fill(1, 0, 2, 2, 3)
        .control(1, 0, 0)
        .fill(3, 1, 1, 1, 2);
    GifPicture picture = decode(gif);
    GifComposite c(picture);
    c.compose(0);
    const auto pixelsBefore = c.pixels();
    const auto maskBefore = c.mask();
    c.compose(1);
    EXPECT_EQ(pixelRow(c, 0), (std::vector<uint32_t>{kRed, kBlue, kBlue, 0}));
    c.dispose(1);
    EXPECT_EQ(c.pixels(), pixelsBefore);
    EXPECT_EQ(c.mask(), maskBefore);
    c.compose(2);
    EXPECT_EQ(pixelRow(c, 1), (std::vector<uint32_t>{kRed, kRed, 0, kGreen}));
}

TEST(GifComposite, FramesPastTheSideLimitAreClipped) {
    GifBuilder gif(4, 1, kColors);
    gif.fill(0, 0, 4, 1, 1).control(2, 0).fill(kGifMaxSide - 2, 0, 5, 1, 2);
    GifPicture picture = decode(gif);
    ASSERT_EQ(picture.width, kGifMaxSide);
    GifComposite c(picture);
    c.compose(0);
    c.compose(1);
    const auto row = pixelRow(c, 0);
    EXPECT_EQ(row[0], kRed);
    EXPECT_EQ(row[4], 0u);
    EXPECT_EQ(row[kGifMaxSide - 2], kGreen);
    EXPECT_EQ(row[kGifMaxSide - 1], kGreen);
    c.dispose(1);
    std::vector<uint32_t> expected(size_t(c.width()), 0);
    std::fill_n(expected.begin(), 4, kRed);
    EXPECT_EQ(pixelRow(c, 0), expected);
}
