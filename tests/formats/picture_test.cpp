/*
 * Checks Picture's DIB and bitmap readers against hand-built images in each supported depth. It
 * also checks that what they write reads back to the same pixels and bytes, and how the bitmap
 * reader finds its pixel data. The Dib fixture builds a DIB payload from header fields, a colour
 * table and raw rows, and bitmapPayload wraps it in a bitmap file image with an optional pixel
 * offset. decodeCases supplies inputs shared by the decode and round-trip tests, with expected
 * pixels listed top row first. The run-length tests trace RLE8 and RLE4 commands, including moves
 * and data cut at the picture's edges, to exact pixel grids.
 */
#include "formats/Picture.h"

#include "PictureFixtures.h"
#include "common/Error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace quendra;
using namespace quendra::fixtures;
using ::testing::ElementsAreArray;

namespace {

constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kGreen = RGB(0, 255, 0);
constexpr TColor kBlue = RGB(0, 0, 255);

// Colours: index 0 black, 1 red, 2 green, 3 blue.
const std::vector<TColor> kFourColors = {clBlack, kRed, kGreen, kBlue};

Pixel px(uint8_t r, uint8_t g, uint8_t b) {
    return pixelFromRGB(r, g, b);
}

// One decode input: a DIB description and the pixels both readers must produce from it.
struct DecodeCase {
    std::string name;
    Dib dib;
    std::vector<Pixel> expected; // top row first
};

// Each case covers one depth or header form, and the same list drives both the read test and the
// write-and-read-back test.
std::vector<DecodeCase> decodeCases() {
    Pixel black = px(0, 0, 0), white = px(255, 255, 255);
    std::vector<DecodeCase> cases;
    // The high bit is the leftmost pixel. The second stored row is the top one, so 0b01000000
    // (black, white, black) leads the expected list and 0b10100000 (white, black, white) ends it.
    cases.push_back({"1 bit, rows bottom first",
                     Dib{.width = 3,
                         .height = 2,
                         .bitCount = 1,
                         .colors = {clBlack, clWhite},
                         .pixels = row({0b10100000}) + row({0b01000000})},
                     {black, white, black, white, black, white}});
    // Byte 0x01 gives indices 0 and 1, and 0x20 gives 2 plus an unused low nibble. colorsUsed 3
    // means the table carries three entries.
    cases.push_back({"4 bit, three colours used",
                     Dib{.width = 3,
                         .height = 1,
                         .bitCount = 4,
                         .colorsUsed = 3,
                         .colors = {kRed, kGreen, kBlue},
                         .pixels = row({0x01, 0x20})},
                     {px(255, 0, 0), px(0, 255, 0), px(0, 0, 255)}});
    // Index 5 lies past the two-entry table and decodes as black rather than failing.
    cases.push_back({"8 bit, index past the table is black",
                     Dib{.width = 3,
                         .height = 1,
                         .bitCount = 8,
                         .colorsUsed = 2,
                         .colors = {kRed, kGreen},
                         .pixels = row({1, 0, 5})},
                     {px(0, 255, 0), px(255, 0, 0), black}});
    // Little-endian 5-5-5: 0x7C00 is full red and 0x03E0 full green. 0x0010 is blue 16 of 31,
    // which the reader widens to 132.
    cases.push_back({"16 bit 5-5-5 without bit fields",
                     Dib{.width = 3,
                         .height = 1,
                         .bitCount = 16,
                         .pixels = row({0x00, 0x7C, 0xE0, 0x03, 0x10, 0x00})},
                     {px(255, 0, 0), px(0, 255, 0), px(0, 0, 132)}});
    // With 5-6-5 masks, 0xF800 is full red and 0x0400 is green 32 of 63, widened to 130. 0xFFFF is
    // white.
    cases.push_back({"16 bit 5-6-5 bit fields",
                     Dib{.width = 3,
                         .height = 1,
                         .bitCount = 16,
                         .compression = 3,
                         .masks = {0xF800, 0x07E0, 0x001F},
                         .pixels = row({0x00, 0xF8, 0x00, 0x04, 0xFF, 0xFF})},
                     {px(255, 0, 0), px(0, 130, 0), white}});
    // Stored order is blue, green, red, so 0x10, 0x20, 0x30 reads as red 0x30, green 0x20, blue
    // 0x10.
    cases.push_back({"24 bit",
                     Dib{.width = 2, .height = 1, .pixels = row({0x10, 0x20, 0x30, 1, 2, 3})},
                     {px(0x30, 0x20, 0x10), px(3, 2, 1)}});
    cases.push_back({"32 bit, top byte ignored",
                     Dib{.width = 1, .height = 1, .bitCount = 32, .pixels = row({1, 2, 3, 0xFF})},
                     {px(3, 2, 1)}});
    // These masks put red in the lowest byte, so bytes 1, 2, 3 read as red 1, green 2, blue 3, the
    // reverse of the plain 32-bit case.
    cases.push_back({"32 bit bit fields in another order",
                     Dib{.width = 1,
                         .height = 1,
                         .bitCount = 32,
                         .compression = 3,
                         .masks = {0x0000FF, 0x00FF00, 0xFF0000},
                         .pixels = row({1, 2, 3, 0})},
                     {px(1, 2, 3)}});
    // Header size 12 is the core header, whose colour entries take three bytes each instead of
    // four.
    cases.push_back({"core header with 3-byte colour entries",
                     Dib{.headerSize = 12,
                         .width = 2,
                         .height = 1,
                         .bitCount = 1,
                         .colors = {kBlue, kRed},
                         .pixels = row({0b01000000})},
                     {px(0, 0, 255), px(255, 0, 0)}});
    return cases;
}

// Each case is read both as a raw DIB and wrapped as a bitmap. Both readers must give the stored
// size, depth, kind and top-first pixels.
TEST(PictureDecode, BothPayloadsGiveTheStoredPixelsTopRowFirst) {
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        Picture dib = Picture::readDibPayload(c.dib.bytes());
        EXPECT_EQ(dib.kind(), Picture::Kind::Dib);
        EXPECT_EQ(dib.width(), c.dib.width);
        EXPECT_EQ(dib.height(), c.dib.height);
        EXPECT_EQ(dib.bitCount(), c.dib.bitCount);
        EXPECT_THAT(dib.pixels(), ElementsAreArray(c.expected));

        Picture bitmap = Picture::readBitmapPayload(bitmapPayload(c.dib.bytes()));
        EXPECT_EQ(bitmap.kind(), Picture::Kind::Bitmap);
        EXPECT_THAT(bitmap.pixels(), ElementsAreArray(c.expected));
    }
}

// Each picture is written, read back by the reader of its own kind, and written again. The second
// write must equal the first byte for byte, so one pass through the writer is stable.
TEST(PictureDecode, WrittenPayloadsReadBackToTheSamePictureAndBytes) {
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        for (const Picture& read : {Picture::readDibPayload(c.dib.bytes()),
                                    Picture::readBitmapPayload(bitmapPayload(c.dib.bytes()))}) {
            std::string written = read.writePayload();
            // writePayload keeps the picture's kind, so the matching reader is picked from kind().
            Picture again = read.kind() == Picture::Kind::Dib ? Picture::readDibPayload(written)
                                                              : Picture::readBitmapPayload(written);
            EXPECT_EQ(again.bitCount(), read.bitCount());
            EXPECT_EQ(again.palette(), read.palette());
            EXPECT_THAT(again.pixels(), ElementsAreArray(c.expected));
            EXPECT_EQ(again.writePayload(), written);
        }
    }
}

// A negative height stores rows top first. The reader reports the height as positive and yields
// the same pixels as the bottom-up form.
TEST(PictureDecode, NegativeHeightMatchesBottomUpRows) {
    std::string top = row({1, 1, 1}), bottom = row({2, 2, 2});
    Dib bottomUp{.width = 1, .height = 2, .pixels = bottom + top};
    Dib topDown{.width = 1, .height = -2, .pixels = top + bottom};
    Picture a = Picture::readDibPayload(bottomUp.bytes());
    Picture b = Picture::readDibPayload(topDown.bytes());
    EXPECT_EQ(b.height(), 2);
    EXPECT_EQ(b.pixels(), a.pixels());
    // Both write identical bytes, so the top-down layout is not kept on writing.
    EXPECT_EQ(b.writePayload(), a.writePayload());
    Dib written = bottomUp;
    // The writer fills in imageSize. Two rows of one three-byte pixel, each padded to four bytes,
    // make 8.
    written.imageSize = 8;
    EXPECT_EQ(a.writePayload(), written.bytes());
    EXPECT_EQ(Picture::readBitmapPayload(bitmapPayload(topDown.bytes())).pixels(), a.pixels());
}

// colorsUsed of zero at 8 bits means a full 256-entry table, so index 255 must reach its last
// entry, white. Writing back gives the input bytes, table included.
TEST(PictureDecode, EightBitWithNoColourCountCarriesAFullTable) {
    std::vector<TColor> colors(256, kRed);
    colors[255] = clWhite;
    Dib dib{.width = 1,
            .height = 1,
            .bitCount = 8,
            .imageSize = 4,
            .colors = colors,
            .pixels = row({255})};
    Picture picture = Picture::readDibPayload(dib.bytes());
    EXPECT_EQ(picture.pixels(), std::vector<Pixel>{px(255, 255, 255)});
    EXPECT_EQ(picture.palette(), colors);
    EXPECT_EQ(picture.writePayload(), dib.bytes());
}

TEST(PictureDecode, PaletteOfADibIsAlwaysFullAndOfABitmapAsStored) {
    Dib twoColors{
        .width = 1, .height = 1, .bitCount = 1, .colors = {kRed, kBlue}, .pixels = row({0})};
    // A DIB's palette is padded with black to 256 entries, while the bitmap reader returns only
    // the two entries stored. A 24-bit DIB has no palette at all.
    std::vector<TColor> full(256, clBlack);
    full[0] = kRed;
    full[1] = kBlue;
    EXPECT_EQ(Picture::readDibPayload(twoColors.bytes()).palette(), full);
    EXPECT_EQ(Picture::readBitmapPayload(bitmapPayload(twoColors.bytes())).palette(),
              (std::vector<TColor>{kRed, kBlue}));
    Dib deep{.width = 1, .height = 1, .pixels = row({0, 0, 0})};
    EXPECT_TRUE(Picture::readDibPayload(deep.bytes()).palette().empty());
}

// An empty DIB string or a bitmap length of zero gives an empty picture, and any bytes after a
// zero length are not read. A default Picture has no pixels and writes an empty string.
TEST(PictureDecode, EmptyPayloadsGiveAnEmptyPicture) {
    EXPECT_TRUE(Picture::readDibPayload("").empty());
    EXPECT_TRUE(Picture::readBitmapPayload(le32(0)).empty());
    EXPECT_TRUE(Picture::readBitmapPayload(le32(0) + "rest is ignored").empty());
    EXPECT_TRUE(Picture().pixels().empty());
    EXPECT_EQ(Picture().writePayload(), "");
}

// A 124-byte header carries its masks inside the header. With blue masked by 0x001F, the stored
// 0x1F, 0x00 is full blue.
TEST(PictureBitmap, LargerHeaderTakesItsMasksFromTheHeader) {
    Dib v5{.headerSize = 124,
           .width = 1,
           .height = 1,
           .bitCount = 16,
           .compression = 3,
           .masks = {0xF800, 0x07E0, 0x001F},
           .pixels = row({0x1F, 0x00})};
    Picture picture = Picture::readBitmapPayload(bitmapPayload(v5.bytes()));
    EXPECT_EQ(picture.pixels(), std::vector<Pixel>{px(0, 0, 255)});
    Picture again = Picture::readBitmapPayload(picture.writePayload());
    EXPECT_EQ(again.pixels(), picture.pixels());
}

// imageSize promises 4000 bytes, but only one row exists. The bitmap reader decodes what is there
// instead of failing.
TEST(PictureBitmap, ImageSizeBeyondTheDataIsCutToWhatIsThere) {
    Dib dib{.width = 1, .height = 1, .imageSize = 4000, .pixels = row({1, 2, 3})};
    EXPECT_EQ(Picture::readBitmapPayload(bitmapPayload(dib.bytes())).pixels(),
              std::vector<Pixel>{px(3, 2, 1)});
}

// The offset 14 + 40 + 8 covers the file header, a 40-byte info header and two four-byte colour
// entries. Writing must reproduce that file image exactly.
TEST(PictureBitmap, WriterLaysOutACompleteFileImage) {
    Dib dib{.width = 2,
            .height = 1,
            .bitCount = 8,
            .imageSize = 4,
            .colorsUsed = 2,
            .colors = {kRed, kGreen},
            .pixels = row({1, 0})};
    std::string expected = bitmapPayload(dib.bytes(), 14 + 40 + 8);
    EXPECT_EQ(Picture::readBitmapPayload(expected).writePayload(), expected);
}

// 14 + 12 + 6 covers the file header, the core header and two three-byte entries. Writing keeps
// the 12-byte header rather than widening it.
TEST(PictureBitmap, CoreHeaderIsWrittenBackAsACoreHeader) {
    Dib core{.headerSize = 12,
             .width = 2,
             .height = 1,
             .bitCount = 1,
             .colors = {kBlue, kRed},
             .pixels = row({0b01000000})};
    std::string payload = bitmapPayload(core.bytes(), 14 + 12 + 6);
    Picture picture = Picture::readBitmapPayload(payload);
    EXPECT_EQ(picture.writePayload(), payload);
}

TEST(PictureBitmap, PixelsStartAtTheFileHeaderOffsetOnlyWhenItLiesPastTheTableInsideTheImage) {
    Pixel k = px(0, 0, 0), r = px(255, 0, 0), g = px(0, 255, 0), b = px(0, 0, 255);
    const std::string rows = row({1, 2}) + row({3, 0}); // bottom row first
    const std::string junk(6, '\x02');
    // The offset just past a 40-byte header and four four-byte colour entries, where pixels sit
    // when there is no gap.
    const uint32_t afterTable = 14 + 40 + 16;
    Dib eightBit{.width = 2,
                 .height = 2,
                 .bitCount = 8,
                 .colorsUsed = 4,
                 .colors = kFourColors,
                 .pixels = junk + rows};
    // colorsUsed says 2 while four entries are stored. With the offset at afterTable, pixels must
    // be read there, not right after two entries.
    Dib fewerColorsUsed = eightBit;
    fewerColorsUsed.colorsUsed = 2; // the table still carries four entries
    fewerColorsUsed.pixels = row({0, 1}) + row({1, 0});
    Dib noGap = eightBit;
    noGap.pixels = rows;
    Dib core{.headerSize = 12,
             .width = 2,
             .height = 1,
             .bitCount = 1,
             .colors = {kBlue, kRed},
             .pixels = junk + row({0b01000000})};
    // Run-length commands that draw the same 2x2 grid as rows and then end the picture. The six
    // filler bytes come before them.
    const std::string runs("\x01\x01\x01\x02\x00\x00\x01\x03\x01\x00\x00\x01", 12);
    Dib runLength = eightBit;
    runLength.compression = 1;
    runLength.imageSize = uint32_t(runs.size());
    runLength.pixels = junk + runs;
    struct Case {
        const char* name;
        Dib dib;
        uint32_t pixelOffset;
        std::vector<Pixel> expected;
    };
    const Case cases[] = {
        {"a gap before the pixels", eightBit, afterTable + 6, {b, k, r, g}},
        {"colours-used below the table carried", fewerColorsUsed, afterTable, {r, k, k, r}},
        {"a gap after a core header's table", core, 14 + 12 + 6 + 6, {b, r}},
        {"a gap before run-length data", runLength, afterTable + 6, {b, k, r, g}},
        {"an offset inside the colour table", noGap, afterTable - 4, {b, k, r, g}},
        {"an offset at the end of the image", noGap, afterTable + 8, {b, k, r, g}},
        {"an offset far past the image", noGap, 0xFFFFFFF0, {b, k, r, g}},
    };
    // Offsets inside the table, at the image's end or far beyond it are ignored, and pixels are
    // read straight after the table. Only an offset between the table and the end of the image
    // moves the start. Writing and reading again must keep the pixels.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string payload = bitmapPayload(c.dib.bytes(), c.pixelOffset);
        Picture picture = Picture::readBitmapPayload(payload);
        EXPECT_THAT(picture.pixels(), ElementsAreArray(c.expected));
        Picture again = Picture::readBitmapPayload(picture.writePayload());
        EXPECT_THAT(again.pixels(), ElementsAreArray(c.expected));
    }
    // Run-length data is kept as read, gap and all.
    std::string payload = bitmapPayload(runLength.bytes(), afterTable + 6);
    EXPECT_EQ(Picture::readBitmapPayload(payload).writePayload(), payload);
}

// bitmapFromPixels builds a 24-bit bitmap from top-first pixels. A zero width gives an empty
// picture even with a nonzero height.
TEST(PictureBitmap, FromPixelsIsA24BitBitmap) {
    std::vector<Pixel> pixels = {px(1, 2, 3),    px(4, 5, 6),    px(7, 8, 9),
                                 px(10, 11, 12), px(13, 14, 15), px(16, 17, 18)};
    Picture picture = Picture::bitmapFromPixels(3, 2, pixels);
    EXPECT_EQ(picture.kind(), Picture::Kind::Bitmap);
    EXPECT_EQ(picture.bitCount(), 24);
    EXPECT_EQ(picture.pixels(), pixels);
    EXPECT_EQ(Picture::readBitmapPayload(picture.writePayload()).pixels(), pixels);
    EXPECT_TRUE(Picture::bitmapFromPixels(0, 5, {}).empty());
}

TEST(PictureRunLength, Rle8RunsLiteralsEndOfLineAndDeltaStayInsideThePicture) {
    std::string data = std::string("\x03\x01", 2) +                 // 3 x red from x 0 of row 0
                       std::string("\x00\x03\x02\x03\x01\x00", 6) + // green, then 2 cut at the edge
                       std::string("\x00\x00", 2) +                 // end of line
                       std::string("\x00\x02\x01\x00", 4) +         // move right 1
                       std::string("\x02\x02", 2) +                 // 2 x green
                       std::string("\x00\x00", 2) +                 // end of line
                       std::string("\x09\x03", 2) +                 // 9 x blue, cut at the edge
                       std::string("\x00\x02\x00\x05", 4) +         // move below the last row
                       std::string("\x05\x01", 2);                  // never drawn
    Dib dib{.width = 4,
            .height = 3,
            .bitCount = 8,
            .compression = 1,
            .imageSize = uint32_t(data.size()),
            .colorsUsed = 4,
            .colors = kFourColors,
            .pixels = data};
    Pixel k = px(0, 0, 0), r = px(255, 0, 0), g = px(0, 255, 0), b = px(0, 0, 255);
    // Top row first: row 2 is the blue run cut at width 4. Row 1 skips x 0 and gets green twice.
    // Row 0 reads red, red, red, then green, because the literal's last two values fall past the
    // edge.
    std::vector<Pixel> expected = {b, b, b, b, k, g, g, k, r, r, r, g};
    Picture dibPicture = Picture::readDibPayload(dib.bytes());
    EXPECT_EQ(dibPicture.pixels(), expected);
    Picture bitmap = Picture::readBitmapPayload(bitmapPayload(dib.bytes()));
    EXPECT_EQ(bitmap.pixels(), expected);
    // Run-length data is written back unchanged.
    EXPECT_EQ(bitmap.writePayload(), bitmapPayload(dib.bytes()));
    std::string rewritten = dibPicture.writePayload();
    // The DIB writer keeps the run-length bytes too. They appear inside the rewritten payload, and
    // a second read and write gives the same bytes and pixels.
    EXPECT_NE(rewritten.find(data), std::string::npos);
    EXPECT_EQ(Picture::readDibPayload(rewritten).writePayload(), rewritten);
    EXPECT_EQ(Picture::readDibPayload(rewritten).pixels(), expected);
}

TEST(PictureRunLength, Rle4AlternatesNibblesAndPadsLiterals) {
    // A run of three nibbles, a literal of three (the third cut at the edge), end of picture.
    std::string data("\x03\x12"
                     "\x00\x03\x30\x10"
                     "\x00\x01",
                     8);
    Dib dib{.width = 5,
            .height = 1,
            .bitCount = 4,
            .compression = 2,
            .imageSize = uint32_t(data.size()),
            .colorsUsed = 4,
            .colors = kFourColors,
            .pixels = data};
    Pixel k = px(0, 0, 0), r = px(255, 0, 0), g = px(0, 255, 0), b = px(0, 0, 255);
    // The run of three alternates the nibbles of 0x12 as 1, 2, 1. The literal 0x30, 0x10 gives 3,
    // 0 and then a 1 that falls past x 4. The literal of three nibbles still takes two bytes.
    EXPECT_EQ(Picture::readDibPayload(dib.bytes()).pixels(), (std::vector<Pixel>{r, g, r, b, k}));
}

// Data that ends inside a literal, inside a move, or after an odd byte still yields a full
// four-pixel row whose first pixel was drawn, rather than an error.
TEST(PictureRunLength, DataEndingInsideALiteralOrMoveStopsCleanly) {
    for (std::string data : {std::string("\x00\x04\x01\x02", 4), std::string("\x02\x01\x00\x02", 4),
                             std::string("\x01\x02\x01", 3)}) {
        Dib dib{.width = 4,
                .height = 1,
                .bitCount = 8,
                .compression = 1,
                .imageSize = uint32_t(data.size()),
                .colorsUsed = 4,
                .colors = kFourColors,
                .pixels = data};
        Picture picture = Picture::readDibPayload(dib.bytes());
        EXPECT_EQ(picture.pixels().size(), 4u);
        EXPECT_NE(picture.pixels()[0], px(0, 0, 0));
    }
}

} // namespace
