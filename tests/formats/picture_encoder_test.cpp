/*
 * Checks the 8-bit picture encoder. A pixel grid is reduced to an indexed image of at most 256
 * colours, and that image is written as a bitmap and as a DIB with its flag off and on. Each
 * result must decode back to the original pixels. A hand-built byte sequence fixes the exact RLE8
 * output for long runs and row ends, and a 257-colour grid shows where indexing gives up.
 */
#include "formats/PictureEncoder.h"

#include <gtest/gtest.h>

using namespace quendra;

namespace {

// Rows that mix long runs (past 255), short literals of odd and even length
// and single pixels, so every branch of the run-length encoder is taken.
std::vector<Pixel> testPixels(int32_t width, int32_t height) {
    std::vector<Pixel> pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The first 300 columns share one colour, so a run passes the 255 that one RLE8 count
            // byte can hold. Past that, red varies with x and green alternates by row, so there
            // are at most 120 × 2 + 2 = 242 distinct colours, within the 256 an indexed image
            // allows.
            Pixel p = x < 300 ? 0x112233 : pixelFromRGB(uint8_t(x * 7 % 120), uint8_t(y % 2), 0x40);
            // Every 17th column (x % 17 == 5) is a single white pixel that breaks runs, producing
            // one-pixel literals and short runs of odd and even length.
            if (x % 17 == 5) {
                p = 0xFFFFFF;
            }
            pixels.push_back(p);
        }
    }
    return pixels;
}

TEST(PictureEncoder, EveryFormDecodesToTheSamePixels) {
    // 1x1 and 5x1 give one short row, 2x3 gives several tiny rows, and 640x4 gives rows longer
    // than the 300-column run.
    for (auto [width, height] : {std::pair{1, 1}, {2, 3}, {5, 1}, {640, 4}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        std::vector<Pixel> pixels = testPixels(width, height);
        std::optional<IndexedImage> image = indexedFromPixels(width, height, pixels);
        ASSERT_TRUE(image);
        for (const Picture& picture : {bitmap8FromIndexed(*image), dib8FromIndexed(*image, false),
                                       dib8FromIndexed(*image, true)}) {
            EXPECT_EQ(picture.bitCount(), 8);
            EXPECT_EQ(picture.pixels(), pixels) << picture.className();
        }
    }
}

TEST(PictureEncoder, RunsAreShortAndRowsEndAsTheEncodingWants) {
    std::vector<uint8_t> indices(600, 4);
    indices[599] = 9;
    // Rows are emitted bottom first. The bottom row's 299 fours split as 0xFF (255) plus 0x2C
    // (44), because a count byte stops at 255. Then comes the 9, then 00 00 to end the row. The
    // top row's 300 fours split as 255 plus 0x2D (45), and 00 01 ends the picture.
    std::string data = encodeRle8(300, 2, indices);
    // The bottom row (299 fours, one 9) comes first, then the top row of 300 fours.
    std::string expected = std::string("\xFF\x04\x2C\x04\x01\x09\x00\x00", 8) +
                           std::string("\xFF\x04\x2D\x04\x00\x01", 6);
    EXPECT_EQ(data, expected);
}

TEST(PictureEncoder, MoreThan256ColoursCannotBeIndexed) {
    std::vector<Pixel> pixels(257);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = Pixel(i);
    }
    // 257 distinct values cannot fit an 8-bit index, so the result is empty. Dropping one leaves
    // exactly 256, which fits.
    EXPECT_FALSE(indexedFromPixels(257, 1, pixels));
    pixels.pop_back();
    std::optional<IndexedImage> image = indexedFromPixels(256, 1, pixels);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->colors.size(), 256u);
    // Index 1 must hold RGB(0, 0, 1), the colour Pixel(1) is expected to carry.
    EXPECT_EQ(image->colors[1], RGB(0, 0, 1));
}

} // namespace
