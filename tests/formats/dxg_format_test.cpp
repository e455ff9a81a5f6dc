#include "formats/Picture.h"

#include "PictureFixtures.h"
#include "common/Error.h"

#include <gtest/gtest.h>

using namespace quendra;
using namespace quendra::fixtures;

namespace {

// A byte string literal with its embedded zero bytes.
template <size_t N> std::string raw(const char (&s)[N]) {
    return std::string(s, N - 1);
}

std::string rowOf(size_t length, char value) {
    return std::string((length + 3) / 4 * 4, value);
}

Picture dibPicture(const Dib& dib) {
    return Picture::readDibPayload(dib.bytes());
}

Picture bitmapPicture(const Dib& dib) {
    return Picture::readBitmapPayload(bitmapPayload(dib.bytes()));
}

// One list holding every kind of picture and property the format carries.
std::vector<PictureItemData> mixedList() {
    std::vector<TColor> gray(256);
    for (uint32_t i = 0; i < 256; ++i) {
        gray[i] = RGB(uint8_t(i), uint8_t(i), uint8_t(i));
    }
    std::string rle = raw("\x04\x07\x00\x03\x01\x02\x03\x00\x00\x00\x02\x09\x00\x01");
    std::vector<Pixel> rgb = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0xFFFFFF};

    std::vector<PictureItemData> items(7);
    items[0].name = "PANEL_DEM";
    items[0].picture = bitmapPicture(Dib{.width = 5,
                                         .height = 3,
                                         .bitCount = 8,
                                         .colors = gray,
                                         .pixels = rowOf(5, 7) + rowOf(5, 100) + rowOf(5, 9)});
    items[0].transparentColor = 0xFF00FF;

    items[1].picture = Picture::bitmapFromPixels(3, 2, rgb);
    items[1].patternWidth = 30;
    items[1].patternHeight = 200;
    items[1].skipWidth = 5;
    items[1].skipHeight = -3;
    items[1].systemMemory = true;
    items[1].transparent = false;
    items[1].transparentColor = 0x123456;

    items[2].name = "rle";
    items[2].picture = dibPicture(Dib{.width = 7,
                                      .height = 2,
                                      .bitCount = 8,
                                      .compression = 1,
                                      .imageSize = uint32_t(rle.size()),
                                      .colors = gray,
                                      .pixels = rle});
    items[2].transparentColor = 0x8000000F; // clBtnFace

    items[3].name = "four";
    items[3].picture = dibPicture(Dib{.width = 3,
                                      .height = 1,
                                      .bitCount = 4,
                                      .colorsUsed = 3,
                                      .colors = {0x0000FF, 0x00FF00, 0xFF0000},
                                      .pixels = rowOf(2, '\x12')});

    items[4].name = std::string(300, 'n');
    items[4].picture = bitmapPicture(Dib{.width = 2,
                                         .height = 1,
                                         .bitCount = 16,
                                         .compression = 3,
                                         .masks = {0xF800, 0x07E0, 0x001F},
                                         .pixels = raw("\x00\xF8\xE0\x07")});
    items[4].transparentColor = 0x80000030;

    items[5].name = "deep";
    items[5].picture = dibPicture(Dib{.width = 1,
                                      .height = 2,
                                      .bitCount = 32,
                                      .pixels = raw("\x01\x02\x03\x00\x04\x05\x06\x00")});
    items[5].patternWidth = 40000;
    items[5].transparentColor = clNone;

    items[6].name = "no picture";
    return items;
}

void expectSameItem(const PictureItemData& a, const PictureItemData& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.patternWidth, b.patternWidth);
    EXPECT_EQ(a.patternHeight, b.patternHeight);
    EXPECT_EQ(a.skipWidth, b.skipWidth);
    EXPECT_EQ(a.skipHeight, b.skipHeight);
    EXPECT_EQ(a.systemMemory, b.systemMemory);
    EXPECT_EQ(a.transparent, b.transparent);
    EXPECT_EQ(a.transparentColor, b.transparentColor);
    EXPECT_EQ(a.picture.kind(), b.picture.kind());
    EXPECT_EQ(a.picture.width(), b.picture.width());
    EXPECT_EQ(a.picture.height(), b.picture.height());
    EXPECT_EQ(a.picture.bitCount(), b.picture.bitCount());
    EXPECT_EQ(a.picture.palette(), b.picture.palette());
    EXPECT_EQ(a.picture.pixels(), b.picture.pixels());
}

std::vector<PictureItemData> read(const std::string& file) {
    std::vector<PictureItemData> items;
    readPictureCollection(file, items);
    return items;
}

TEST(DxgFormat, WrittenListReadsBackTheSameAndWritesTheSameBytes) {
    std::vector<PictureItemData> items = mixedList();
    std::string file = writePictureCollection(items);
    std::vector<PictureItemData> back = read(file);
    ASSERT_EQ(back.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        expectSameItem(back[i], items[i]);
    }
    EXPECT_EQ(writePictureCollection(back), file);
}

TEST(DxgFormat, WriterLaysOutHeaderAndItemAsTheDiscFilesDo) {
    Dib dib{.width = 800,
            .height = 158,
            .bitCount = 8,
            .imageSize = 126400,
            .colorsUsed = 256,
            .colors = std::vector<TColor>(256, 0x00FF00),
            .pixels = std::string(126400, '\x05')};
    PictureItemData item;
    item.name = "bottompanel1";
    item.picture = bitmapPicture(dib);
    item.transparent = false;
    item.transparentColor = 0xFF00FF;
    std::string file = writePictureCollection({item});

    std::string header = raw("\xFF\x0A\x00") + "QUENDRAPICTURECOLLECTION" + raw("\x00\x30\x10") +
                         le32(uint32_t(file.size() - 34));
    std::string itemStart = raw("\x0E\x01\x04Name\x06\x0C"
                                "bottompanel1\x0DPatternHeight\x02\x00"
                                "\x0CPatternWidth\x02\x00"
                                "\x0CPicture.Data\x0A\x02\xF2\x01\x00"
                                "\x07TBitmap\xF6\xF1\x01\x00"
                                "BM\xF6\xF1\x01\x00\x00\x00\x00\x00\x36\x04\x00\x00");
    std::string itemEnd = raw("\x0CSystemMemory\x08\x0BTransparent\x08"
                              "\x10TransparentColor\x07\x09"
                              "clFuchsia\x00");

    ASSERT_EQ(file.substr(0, 34), header);
    std::string stream = file.substr(34);
    EXPECT_EQ(stream.substr(0, streamStart().size()), streamStart());
    EXPECT_EQ(stream.substr(streamStart().size(), itemStart.size()), itemStart);
    EXPECT_EQ(stream.substr(stream.size() - itemEnd.size() - 3, itemEnd.size()), itemEnd);
    EXPECT_EQ(stream.substr(stream.size() - 3), std::string(3, '\0'));
}

TEST(DxgFormat, WriterPicksTheSmallestIntegerAndNamesColoursWhenItCan) {
    struct Case {
        int32_t skipWidth;
        TColor color;
        std::string skipBytes;  // after "SkipWidth"
        std::string colorBytes; // after "TransparentColor"
    };
    std::vector<Case> cases = {
        {127, 0xFF00FF, raw("\x02\x7F"),
         "\x07\x09"
         "clFuchsia"},
        {-128, 0x8000000F, raw("\x02\x80"),
         "\x07\x09"
         "clBtnFace"},
        {128, clNone, raw("\x03\x80\x00"),
         "\x07\x06"
         "clNone"},
        {-32768, 0x123456, raw("\x03\x00\x80"), raw("\x04\x56\x34\x12\x00")},
        {32768, 0x80000030, raw("\x04\x00\x80\x00\x00"), raw("\x04\x30\x00\x00\x80")},
        {-129, 0x7F, raw("\x03\x7F\xFF"), raw("\x02\x7F")},
    };
    for (const Case& c : cases) {
        PictureItemData item;
        item.skipWidth = c.skipWidth;
        item.transparentColor = c.color;
        std::string file = writePictureCollection({item});
        EXPECT_NE(file.find("\x09SkipWidth" + c.skipBytes), std::string::npos) << c.skipWidth;
        EXPECT_NE(file.find("\x10TransparentColor" + c.colorBytes + '\0'), std::string::npos)
            << c.color;
        EXPECT_EQ(read(file)[0].transparentColor, c.color);
    }
}

TEST(DxgFormat, ZeroSkipsAndEmptyNamesAndPicturesAreLeftOut) {
    std::string file = writePictureCollection({PictureItemData{}});
    for (const char* name : {"Name", "Skip", "Picture.Data"}) {
        EXPECT_EQ(file.find(name), std::string::npos) << name;
    }
    PictureItemData back = read(file).at(0);
    expectSameItem(back, PictureItemData{});
}

TEST(DxgFormat, ReaderIgnoresResourceNameAndLengthField) {
    std::string file = listFile({prop("Name", "\x06\x03"
                                              "abc")},
                                "SOMETHINGELSE");
    file.replace(3 + 14 + 2, 4, le32(7));
    EXPECT_EQ(read(file).at(0).name, "abc");
}

TEST(DxgFormat, MissingPropertiesKeepNewItemValues) {
    std::vector<PictureItemData> items = read(listFile({""}));
    ASSERT_EQ(items.size(), 1u);
    expectSameItem(items[0], PictureItemData{});
    EXPECT_TRUE(items[0].transparent);
}

TEST(DxgFormat, ReaderAcceptsWhatTheWriterNeverPuts) {
    std::string item = prop("transparentcolor", "\x02\x05") + prop("NAME", "\x06\x01x") +
                       prop("Transparent", "\x08") +
                       prop("SkipHeight", raw("\x04\x01\x00\x01\x00")) +
                       prop("Name", raw("\x0C\x02\x00\x00\x00yz"));
    std::string stream = "TPF0";
    stream += "\xF2\x02\x03"; // prefix with a position number
    stream += shortString("TOther") + shortString("Named") + shortString("List") + "\x0E";
    stream += raw("\x03\x07\x00\x01") + item + '\0'; // an item order number in front
    stream += raw("\x01\x00");
    stream += std::string(3, '\0') + "trailing bytes";
    std::vector<PictureItemData> items = read(container(stream));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "yz");
    EXPECT_EQ(items[0].transparentColor, 5u);
    EXPECT_FALSE(items[0].transparent);
    EXPECT_EQ(items[0].skipHeight, 0x10001);
}

TEST(DxgFormat, ColourIdentifiersAndIntegersReadTheSame) {
    for (const std::string& value :
         {identValue("clFuchsia"), identValue("CLFUCHSIA"), raw("\x04\xFF\x00\xFF\x00")}) {
        EXPECT_EQ(read(listFile({prop("TransparentColor", value)})).at(0).transparentColor,
                  0xFF00FFu);
    }
    EXPECT_EQ(
        read(listFile({prop("TransparentColor", identValue("clInfoBk"))})).at(0).transparentColor,
        0x80000018u);
}

TEST(DxgFormat, PictureDataOfAnUnknownClassOrEmptyBitmapIsAnEmptyPicture) {
    for (const std::string& value : {dataValue("TJPEGImage", "\xFF\xD8 anything"),
                                     dataValue("TBitmap", le32(0)), dataValue("TDIB", "")}) {
        std::vector<PictureItemData> items =
            read(listFile({prop("Picture.Data", value) + prop("Name", "\x06\x01z")}));
        EXPECT_TRUE(items.at(0).picture.empty());
        EXPECT_EQ(items.at(0).name, "z");
    }
}

TEST(DxgFormat, ErrorsCarryTheSystemTextsAndKeepEarlierItems) {
    std::string good = prop("Name", "\x06\x04good");
    std::string dib = Dib{.width = 1, .height = 1, .pixels = std::string(4, '\0')}.bytes();
    std::string badDib = dib;
    badDib[0] = '\x14';
    std::string tooShort = listFile({good, good});
    tooShort.resize(tooShort.size() - 3);
    std::string afterHeader = listFile({good}).substr(0, 36);
    std::string noZero = "\xFF\x0A";
    noZero += '\0';
    noZero += std::string(100, 'A');

    struct Case {
        std::string name;
        std::string file;
        std::string message;
        size_t kept;
    };
    std::vector<Case> cases = {
        {"empty file", "", "Invalid stream format", 0},
        {"wrong marker", "\xFE" + listFile({good}).substr(1), "Invalid stream format", 0},
        {"wrong resource type", listFile({good}).replace(1, 1, "\x0B"), "Invalid stream format", 0},
        {"name never ends", noZero, "Invalid stream format", 0},
        {"no TPF0", listFile({good}).replace(34, 4, "TPF1"), "Invalid stream format", 0},
        {"ends after the header", afterHeader, "Stream read error", 0},
        {"ends before the list closes", tooShort,
         "Error reading TPictureCollectionComponent.List: Stream read error", 2},
        {"unknown item property", listFile({good, prop("Foo", "\x02\x01")}),
         "Error reading TPictureCollectionItem.Foo: Property does not exist", 1},
        {"boolean given as integer", listFile({good, prop("Transparent", "\x02\x01")}),
         "Error reading TPictureCollectionItem.Transparent: Invalid property value", 1},
        {"colour not in the table", listFile({prop("TransparentColor", identValue("clPink"))}),
         "Error reading TPictureCollectionItem.TransparentColor: Invalid property value", 0},
        {"name given as integer", listFile({prop("Name", "\x02\x01")}),
         "Error reading TPictureCollectionItem.Name: Invalid property value", 0},
        {"picture given as string", listFile({prop("Picture.Data", "\x06\x01x")}),
         "Error reading TPictureCollectionItem.Picture.Data: Invalid property value", 0},
        {"malformed DIB", listFile({good, prop("Picture.Data", dataValue("TDIB", badDib))}),
         "Error reading TPictureCollectionItem.Picture.Data: DIB is invalid", 1},
        {"malformed bitmap",
         listFile({prop("Picture.Data", dataValue("TBitmap", bitmapPayload(dib, 0, "XX")))}),
         "Error reading TPictureCollectionItem.Picture.Data: Bitmap image is not valid", 0},
        {"data block past the end", listFile({prop("Picture.Data", "\x0A\xFF\xFF\xFF\x7F")}),
         "Error reading TPictureCollectionItem.Picture.Data: Stream read error", 0},
        {"list is not a collection", container(streamStart() + "\x02\x05" + std::string(3, '\0')),
         "Error reading TPictureCollectionComponent.List: Invalid property value", 0},
        {"item without its start byte",
         container(streamStart() + "\x0E\x06" + std::string(4, '\0')),
         "Error reading TPictureCollectionComponent.List: Invalid property value", 0},
        {"unknown component property",
         container("TPF0" + shortString("TPictureCollectionComponent") + shortString("") +
                   shortString("Items") + "\x02\x01" + std::string(2, '\0')),
         "Error reading TPictureCollectionComponent.Items: Property does not exist", 0},
    };
    for (const Case& c : cases) {
        std::vector<PictureItemData> items;
        std::string message = "(no error)";
        try {
            readPictureCollection(c.file, items);
        } catch (const Error& e) {
            message = e.message();
        }
        EXPECT_EQ(message, c.message) << c.name;
        EXPECT_EQ(items.size(), c.kept) << c.name;
    }
}

} // namespace
