/*
 * Feeds malformed DIB and bitmap payloads to Picture's two readers and checks the exact message
 * each one throws. Every case starts from one valid 2x2 image and changes only a few header fields
 * through the with helper, so the failure comes from those fields alone. errorOf runs the read and
 * yields the message. The cases separate header rejections from data that ends too early, which
 * gives "Stream read error". They also check the size caps placed on run-length images.
 */
#include "formats/Picture.h"

#include "PictureFixtures.h"

#include <gtest/gtest.h>

using namespace quendra;
using namespace quendra::fixtures;

namespace {

TEST(PictureErrors, MalformedDibPayloads) {
    Dib ok{.width = 2, .height = 2, .pixels = row({0, 0, 0, 0, 0, 0}) + row({0, 0, 0, 0, 0, 0})};
    // Copies the valid image before each change, so cases never affect one another, then
    // serialises it.
    auto with = [&](auto change) {
        Dib d = ok;
        change(d);
        return d.bytes();
    };
    struct Case {
        std::string name;
        std::string bytes;
        std::string message;
    };
    std::vector<Case> cases = {
        {"fewer than four bytes", std::string("\x28\x00", 2), "DIB is invalid"},
        {"unknown header size", with([](Dib& d) { d.headerSize = 20; }), "DIB is invalid"},
        {"bit count 7", with([](Dib& d) { d.bitCount = 7; }), "Bitcount in invalid (7)"},
        {"16-bit masks 4-4-4", with([](Dib& d) {
             // Masks of four bits per channel are rejected as a pixel format, unlike the 5-5-5 and
             // 5-6-5 layouts that the decode tests accept.
             d.bitCount = 16;
             d.compression = 3;
             d.masks = {0xF00, 0xF0, 0xF};
         }),
         "PixelFormat in invalid"},
        {"compression 4", with([](Dib& d) { d.compression = 4; }), "DIB is invalid"},
        {"zero width", with([](Dib& d) { d.width = 0; }), "DIB is invalid"},
        {"negative width", with([](Dib& d) { d.width = -2; }), "DIB is invalid"},
        {"rows cut short", ok.bytes().substr(0, ok.bytes().size() - 1), "Stream read error"},
        {"colour table cut short", with([](Dib& d) {
             d.bitCount = 8;
             // With colorsUsed left at zero, an 8-bit image expects a full 256-entry table. With
             // no pixel bytes, the stream ends inside that table.
             d.pixels.clear();
         }),
         "Stream read error"},
        {"huge size with few bytes", with([](Dib& d) {
             // A 0x7FFFFFFF square is not rejected as invalid here. The expected error is a read
             // error, so the failure comes from the missing data rather than from the size itself.
             d.width = 0x7FFFFFFF;
             d.height = 0x7FFFFFFF;
         }),
         "Stream read error"},
        {"run length wider than the cap", with([](Dib& d) {
             d.bitCount = 8;
             d.compression = 1;
             // Run-length data caps the width. 16384 passes that check (next case), but 16385 is
             // invalid.
             d.width = 16385;
             d.colorsUsed = 1;
             d.colors = {0};
         }),
         "DIB is invalid"},
        {"run length over the pixel cap", with([](Dib& d) {
             d.bitCount = 8;
             d.compression = 1;
             d.width = 16384;
             // Width at the cap with height 4097 is still invalid, so the total pixel count has a
             // cap as well as the width.
             d.height = 4097;
             d.colorsUsed = 1;
             d.colors = {0};
         }),
         "DIB is invalid"},
        {"RLE8 on 4-bit pixels", with([](Dib& d) {
             // RLE8 (compression 1) on 4-bit pixels is a mismatch that gets rejected.
             d.bitCount = 4;
             d.compression = 1;
             d.colorsUsed = 1;
             d.colors = {0};
         }),
         "DIB is invalid"},
        {"run length stored top-down", with([](Dib& d) {
             d.bitCount = 8;
             d.compression = 1;
             // A negative height (rows top first) is refused for run-length data, though it is
             // accepted for plain rows.
             d.height = -2;
             d.colorsUsed = 1;
             d.colors = {0};
         }),
         "DIB is invalid"},
        {"run-length data cut short", with([](Dib& d) {
             d.bitCount = 8;
             d.compression = 1;
             // The header promises 1000 bytes of run-length data, but only two follow, so reading
             // stops with a read error.
             d.imageSize = 1000;
             d.colorsUsed = 1;
             d.colors = {0};
             d.pixels = "\x00\x01";
         }),
         "Stream read error"},
    };
    for (const Case& c : cases) {
        // The read is run only for what it throws. The message is compared and the case name is
        // printed on a mismatch.
        EXPECT_EQ(errorOf([&] { Picture::readDibPayload(c.bytes); }), c.message) << c.name;
    }
}

// Same scheme as above, but each DIB is wrapped by bitmapPayload into a bitmap file image. Nearly
// every header fault gives the single message "Bitmap image is not valid".
TEST(PictureErrors, MalformedBitmapPayloads) {
    Dib ok{.width = 2, .height = 2, .pixels = row({0, 0, 0, 0, 0, 0}) + row({0, 0, 0, 0, 0, 0})};
    auto with = [&](auto change) {
        Dib d = ok;
        change(d);
        return bitmapPayload(d.bytes());
    };
    // good starts with a four-byte length of what follows. The "inside the image" case rewrites
    // that length one smaller and drops the last byte, so the length agrees but the image is short
    // (not valid). "length past the payload" keeps the old length and drops a byte, so reading the
    // stated length fails with a read error instead.
    std::string good = bitmapPayload(ok.bytes());
    struct Case {
        std::string name;
        std::string bytes;
        std::string message;
    };
    std::vector<Case> cases = {
        {"no BM", bitmapPayload(ok.bytes(), 0, "BA"), "Bitmap image is not valid"},
        {"two planes", with([](Dib& d) { d.planes = 2; }), "Bitmap image is not valid"},
        {"header of 20 bytes", with([](Dib& d) { d.headerSize = 20; }),
         "Bitmap image is not valid"},
        {"bit count 2", with([](Dib& d) { d.bitCount = 2; }), "Bitmap image is not valid"},
        {"compression 7", with([](Dib& d) { d.compression = 7; }), "Bitmap image is not valid"},
        {"rows cut short inside the image",
         le32(uint32_t(good.size() - 5)) + good.substr(4, good.size() - 5),
         "Bitmap image is not valid"},
        {"rows cut short after the pixel offset", bitmapPayload(ok.bytes(), 14 + 40 + 2),
         "Bitmap image is not valid"},
        {"length past the payload", good.substr(0, good.size() - 1), "Stream read error"},
        {"file header cut short", le32(10) + "BM" + std::string(8, '\0'), "Stream read error"},
        {"run length over the cap", with([](Dib& d) {
             d.bitCount = 4;
             d.compression = 2;
             // RLE4 (compression 2) with height 16385 exceeds the run-length cap, mirroring the
             // DIB reader's width case.
             d.height = 16385;
         }),
         "Bitmap image is not valid"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { Picture::readBitmapPayload(c.bytes); }), c.message) << c.name;
    }
}

} // namespace
