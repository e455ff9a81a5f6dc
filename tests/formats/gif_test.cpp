#include "formats/Gif.h"

#include "gif/GifBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace quendra;
using quendra::test::GifBuilder;
using quendra::test::Rgb;

namespace {

const std::vector<Rgb> kColors = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

std::string onePixelGif() {
    GifBuilder gif(1, 1, kColors);
    gif.fill(0, 0, 1, 1, 1);
    return gif.bytes();
}

std::vector<uint8_t> sequence(size_t count, int modulo) {
    std::vector<uint8_t> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = uint8_t(i % size_t(modulo));
    return values;
}

} // namespace

TEST(GifDecoder, ReadsScreenTablesExtensionsAndFrames) {
    GifBuilder gif(6, 4, kColors);
    gif.application("OTHERAPP1.0", {1, 2, 3})
        .comment("first")
        .control(2, 7, 3)
        .plainText()
        .image(1, 1, 2, 2, {0, 1, 2, 3})
        .image(0, 0, 1, 1, {1}, false, {{10, 20, 30}, {40, 50, 60}});
    auto picture = decodeGif(gif.bytes());
    ASSERT_TRUE(picture);

    EXPECT_TRUE(picture->version89a);
    EXPECT_EQ(picture->width, 6);
    EXPECT_EQ(picture->height, 4);
    EXPECT_EQ(picture->globalBitDepth, 2);
    EXPECT_EQ(picture->globalColors[1], 0xFF0000u);
    EXPECT_EQ(picture->globalColors[3], 0x0000FFu);
    EXPECT_EQ(picture->globalColors[4], 0u);
    EXPECT_EQ(picture->repeatCount, 1);
    EXPECT_TRUE(picture->transparent);
    ASSERT_EQ(picture->frames.size(), 2u);

    // The graphic control and comment belong to the first image only, even with
    // a plain-text block between them and it.
    const GifFrame& first = picture->frames[0];
    EXPECT_EQ(first.left, 1);
    EXPECT_EQ(first.top, 1);
    EXPECT_EQ(first.width, 2);
    EXPECT_EQ(first.height, 2);
    EXPECT_EQ(first.disposal, 2);
    EXPECT_EQ(first.delay, 70);
    EXPECT_TRUE(first.transparent);
    EXPECT_EQ(first.transparentIndex, 3);
    EXPECT_EQ(first.comment, "first");
    EXPECT_FALSE(first.hasLocalTable);
    EXPECT_EQ(first.colors, picture->globalColors);
    EXPECT_EQ(first.indexes, (std::vector<uint8_t>{0, 1, 2, 3}));

    const GifFrame& second = picture->frames[1];
    EXPECT_EQ(second.disposal, 0);
    EXPECT_EQ(second.delay, 0);
    EXPECT_FALSE(second.transparent);
    EXPECT_EQ(second.comment, "");
    EXPECT_TRUE(second.hasLocalTable);
    EXPECT_EQ(second.colors[1], 0x28323Cu);
    EXPECT_EQ(second.colors[2], 0u);
}

TEST(GifDecoder, RepeatCountComesOnlyFromTheNetscapeBlock) {
    struct Case {
        const char* name;
        std::string identifier;
        std::vector<uint8_t> data;
        int expected;
    };
    const Case cases[] = {
        {"none", "", {}, 1},
        {"for ever", "NETSCAPE2.0", {1, 0, 0}, 0},
        {"three", "NETSCAPE2.0", {1, 3, 0}, 3},
        {"16-bit", "NETSCAPE2.0", {1, 0x34, 0x12}, 0x1234},
        {"other application", "ANIMEXTS1.0", {1, 5, 0}, 1},
        {"other sub-block id", "NETSCAPE2.0", {2, 5, 0}, 1},
        {"short sub-block", "NETSCAPE2.0", {1, 5}, 1},
    };
    for (const Case& c : cases) {
        GifBuilder gif(1, 1, kColors);
        if (!c.identifier.empty())
            gif.application(c.identifier, c.data);
        gif.fill(0, 0, 1, 1, 1);
        auto picture = decodeGif(gif.bytes());
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->repeatCount, c.expected) << c.name;
    }
}

TEST(GifDecoder, WithoutGlobalTableFramesWithoutTheirOwnAreBlack) {
    std::string bytes = onePixelGif();
    bytes[10] = char(uint8_t(bytes[10]) & 0x7F);
    bytes.erase(13, kColors.size() * 3);
    auto picture = decodeGif(bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->globalBitDepth, 0);
    EXPECT_EQ(picture->frames[0].indexes, std::vector<uint8_t>{1});
    EXPECT_EQ(picture->frames[0].colors[1], 0u);
}

TEST(GifDecoder, FailsOnBadSignatureHeaderZeroSizeImageOrNoImages) {
    std::string notGif = onePixelGif();
    notGif[0] = 'J';
    std::string zeroWidth, zeroHeight, noImage;
    {
        GifBuilder gif(4, 4, kColors);
        gif.fill(0, 0, 1, 1, 1).rawImage(0, 0, 0, 2).fill(0, 0, 1, 1, 1);
        zeroWidth = gif.bytes();
    }
    {
        GifBuilder gif(4, 4, kColors);
        gif.rawImage(0, 0, 2, 0);
        zeroHeight = gif.bytes();
    }
    {
        GifBuilder gif(4, 4, kColors);
        gif.comment("only");
        noImage = gif.bytes();
    }
    std::string hugeScreen = onePixelGif();
    hugeScreen[6] = char(0x01); // logical width 16385
    hugeScreen[7] = char(0x40);

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"signature", notGif},
        {"header cut short", onePixelGif().substr(0, 9)},
        {"global table cut short", onePixelGif().substr(0, 15)},
        {"zero width after a good image", zeroWidth},
        {"zero height", zeroHeight},
        {"no image", noImage},
        {"logical screen over the limit", hugeScreen},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(decodeGif(bytes)) << name;
}

TEST(GifDecoder, OversizedImageIsDroppedAndEndsReading) {
    for (const auto& [width, height] : {std::pair{16385, 1}, std::pair{1, 16385}}) {
        GifBuilder gif(4, 4, kColors);
        gif.fill(0, 0, 1, 1, 1)
            .fill(1, 1, 1, 1, 2)
            .rawImage(0, 0, width, height)
            .fill(0, 0, 4, 4, 3);
        auto picture = decodeGif(gif.bytes());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->frames.size(), 2u);
        EXPECT_EQ(picture->width, 4);
        EXPECT_EQ(picture->height, 4);
    }
}

TEST(GifDecoder, KeepsAtMost256Frames) {
    GifBuilder gif(1, 1, kColors);
    for (int i = 0; i < 300; ++i)
        gif.fill(0, 0, 1, 1, uint8_t(i % 4));
    auto picture = decodeGif(gif.bytes());
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->frames.size(), 256u);
    EXPECT_EQ(picture->frames[255].indexes, std::vector<uint8_t>{255 % 4});
}

TEST(GifDecoder, FirstImageOnlyStopsAfterTheFirstImage) {
    GifBuilder gif(2, 2, kColors);
    gif.fill(0, 0, 1, 1, 1).fill(0, 0, 2, 2, 2);
    GifDecodeOptions options;
    options.firstImageOnly = true;
    auto picture = decodeGif(gif.bytes(), options);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frames.size(), 1u);
    EXPECT_EQ(picture->width, 2);
}

TEST(GifDecoder, LogicalSizeGrowsToCoverEveryFrameUpToTheSideLimit) {
    GifBuilder gif(8, 8, kColors);
    gif.fill(0, 0, 2, 2, 1).fill(5, 3, 5, 2, 2).fill(1, 6, 2, 4, 3);
    auto picture = decodeGif(gif.bytes());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 10);
    EXPECT_EQ(picture->height, 10);

    GifBuilder far(8, 8, kColors);
    far.fill(0, 0, 2, 2, 1).rawImage(16000, 0, 1000, 1);
    picture = decodeGif(far.bytes());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, kGifMaxSide);
    EXPECT_EQ(picture->height, 8);
}

TEST(GifDecoder, PicturesOverTheMemoryLimitFail) {
    GifBuilder big(1, 1, kColors);
    big.rawImage(0, 0, 16384, 16384);
    EXPECT_FALSE(decodeGif(big.bytes()));

    // A 7000 x 7000 screen leaves room for three 1000 x 1000 frames that keep
    // save areas (disposal 3), not four; without save areas the four fit.
    for (auto [frames, disposal, fits] : {std::tuple{3, 3, true}, {4, 3, false}, {4, 0, true}}) {
        GifBuilder gif(7000, 7000, kColors);
        for (int i = 0; i < frames; ++i)
            gif.control(disposal, 0).fill(0, 0, 1000, 1000, 1);
        EXPECT_EQ(decodeGif(gif.bytes()).has_value(), fits) << frames << " " << disposal;
    }
}

TEST(GifDecoder, InterlacedRowsArePutInDisplayOrder) {
    for (int height : {1, 2, 5, 10, 17}) {
        const std::vector<uint8_t> rows = sequence(size_t(height) * 3, 256);
        GifBuilder gif(3, height, {});
        std::vector<Rgb> colors(256, Rgb{1, 2, 3});
        gif.image(0, 0, 3, height, rows, true, colors);
        auto picture = decodeGif(gif.bytes());
        ASSERT_TRUE(picture) << height;
        EXPECT_TRUE(picture->frames[0].interlaced);
        EXPECT_EQ(picture->frames[0].indexes, rows) << height;
    }
}

TEST(GifDecoder, ImageDataCutShortKeepsTheDecodedRowsAndFillsTheRest) {
    // Noisy rows compress badly, so four of the data's 255-byte sub-blocks cover
    // only the first rows.
    std::vector<uint8_t> noise(64 * 64);
    uint32_t seed = 1;
    for (uint8_t& value : noise) {
        seed = seed * 134775813u + 1;
        value = uint8_t(seed >> 24);
    }
    std::vector<Rgb> colors(256, Rgb{9, 9, 9});

    for (int transparentIndex : {-1, 200}) {
        GifBuilder gif(64, 64, colors);
        gif.fill(0, 0, 1, 1, 1).control(0, 0, transparentIndex).image(0, 0, 64, 64, noise);
        const size_t dataStart = gif.imageDataOffsets()[1];
        const std::string bytes = gif.bytes().substr(0, dataStart + 1 + 4 * 256 + 50);

        auto picture = decodeGif(bytes);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->frames.size(), 2u);
        const std::vector<uint8_t>& got = picture->frames[1].indexes;
        EXPECT_TRUE(std::equal(noise.begin(), noise.begin() + 64, got.begin()));
        const uint8_t fill = transparentIndex < 0 ? 0 : uint8_t(transparentIndex);
        EXPECT_TRUE(
            std::all_of(got.begin() + 32 * 64, got.end(), [&](uint8_t v) { return v == fill; }));
    }
}

TEST(GifDecoder, GarbledImageDataNeverFailsTheFramesBeforeIt) {
    std::vector<Rgb> colors(256, Rgb{9, 9, 9});
    GifBuilder gif(16, 16, colors);
    gif.fill(0, 0, 16, 16, 5).image(0, 0, 16, 16, sequence(256, 256)).fill(0, 0, 16, 16, 6);
    const size_t dataStart = gif.imageDataOffsets()[1];
    std::string bytes = gif.bytes();
    for (size_t i = dataStart + 2; i < dataStart + 40; ++i)
        bytes[i] = char(0xFF);
    auto picture = decodeGif(bytes);
    ASSERT_TRUE(picture);
    ASSERT_GE(picture->frames.size(), 2u);
    EXPECT_EQ(picture->frames[0].indexes, std::vector<uint8_t>(256, 5));
}

TEST(GifDecoder, AsksForProgressBeforeEveryBlockAndFailsWhenRefused) {
    GifBuilder gif(2, 2, kColors);
    gif.comment("c").fill(0, 0, 2, 2, 1).fill(0, 0, 2, 2, 2);
    const std::string bytes = gif.bytes();

    std::vector<int> seen;
    auto picture = decodeGif(bytes, {.onProgress = [&](int percent) {
                                 seen.push_back(percent);
                                 return true;
                             }});
    ASSERT_TRUE(picture);
    // Comment, two images and the trailer.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0);
    EXPECT_LT(seen.back(), 100);

    for (size_t refuseAt = 0; refuseAt < seen.size(); ++refuseAt) {
        size_t asked = 0;
        EXPECT_FALSE(decodeGif(bytes, {.onProgress = [&](int) { return asked++ != refuseAt; }}))
            << refuseAt;
    }
}
