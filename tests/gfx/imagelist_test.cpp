#include "gfx/ImageList.h"

#include "common/Error.h"
#include "common/FolderDisc.h"
#include "gfx/DxDraw.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

namespace quendra {
namespace {

namespace fs = std::filesystem;

// Every pixel names where it came from: red = x, green = y.
Pixel coordinatePixel(int x, int y) {
    return pixelFromRGB(uint8_t(x), uint8_t(y), 0x40);
}

Picture coordinatePicture(int width, int height) {
    std::vector<Pixel> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(coordinatePixel(x, y));
        }
    }
    return Picture::bitmapFromPixels(width, height, pixels);
}

Picture solidPicture(int width, int height, Pixel pixel) {
    return Picture::bitmapFromPixels(width, height,
                                     std::vector<Pixel>(size_t(width) * size_t(height), pixel));
}

constexpr Pixel kUntouched = 0x123456;

std::unique_ptr<TDrawSurface> filledSurface(int width, int height, Pixel pixel = kUntouched) {
    auto surface = std::make_unique<TDrawSurface>();
    surface->setSize(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface->setPixel(x, y, pixel);
        }
    }
    return surface;
}

using test::errorOf;

// An image list drawing for an initialised screen.
class ImageListTest : public ::testing::Test {
  protected:
    void SetUp() override { screen.Initialize(); }

    TPictureCollectionItem& addItem(const Picture& picture) {
        TPictureCollectionItem& item = list.Add();
        item.setPicture(picture);
        return item;
    }

    TDXDraw screen;
    TDXImageList list{"panels", &screen};
};

TEST_F(ImageListTest, NewItemHasTheDefaultsOfANewItem) {
    TPictureCollectionItem& item = list.Add();
    EXPECT_EQ(item.Name(), "");
    EXPECT_TRUE(item.Picture().empty());
    EXPECT_EQ(item.PatternWidth(), 0);
    EXPECT_EQ(item.PatternHeight(), 0);
    EXPECT_EQ(item.SkipWidth(), 0);
    EXPECT_EQ(item.SkipHeight(), 0);
    EXPECT_FALSE(item.SystemMemory());
    EXPECT_TRUE(item.Transparent());
    EXPECT_EQ(item.TransparentColor(), clBlack);
    EXPECT_FALSE(item.Prepared());
}

TEST_F(ImageListTest, PatternGridIsNumberedRowByRowFromTheTopLeft) {
    // 100 wide with 30 + 5: (100 + 5) div 35 = 3 columns; 50 high with 20 + 4:
    // (50 + 4) div 24 = 2 rows.
    TPictureCollectionItem& item = addItem(coordinatePicture(100, 50));
    item.setPatternWidth(30);
    item.setPatternHeight(20);
    item.setSkipWidth(5);
    item.setSkipHeight(4);
    item.PrepareItem();

    ASSERT_EQ(item.PatternCount(), 6);
    EXPECT_EQ(item.ItemWidth(), 30);
    EXPECT_EQ(item.ItemHeight(), 20);
    EXPECT_EQ(item.PatternAt(2)->rect, Bounds(70, 0, 30, 20));
    EXPECT_EQ(item.PatternAt(4)->rect, Bounds(35, 24, 30, 20));

    auto dest = filledSurface(32, 22);
    item.DrawItem(*dest, 1, 1, 4);
    EXPECT_EQ(dest->pixel(0, 0), kUntouched);
    EXPECT_EQ(dest->pixel(1, 1), coordinatePixel(35, 24));
    EXPECT_EQ(dest->pixel(30, 20), coordinatePixel(64, 43));
    EXPECT_EQ(dest->pixel(31, 21), kUntouched);
}

TEST_F(ImageListTest, PatternSizeOfZeroIsTheWholePicture) {
    TPictureCollectionItem& item = addItem(coordinatePicture(40, 30));
    item.setSkipWidth(7); // irrelevant when one pattern covers the picture
    item.PrepareItem();

    EXPECT_EQ(item.ItemWidth(), 40);
    EXPECT_EQ(item.ItemHeight(), 30);
    ASSERT_EQ(item.PatternCount(), 1);
    EXPECT_EQ(item.PatternAt(0)->rect, Bounds(0, 0, 40, 30));
}

TEST_F(ImageListTest, GridsWithoutRoomForAPatternHaveNone) {
    struct Case {
        int32_t patternWidth, skipWidth;
    };
    for (Case c : {Case{50, 0}, Case{10, -10}, Case{10, -30}}) {
        SCOPED_TRACE(testing::Message() << c.patternWidth << " + " << c.skipWidth);
        TPictureCollectionItem& item = addItem(coordinatePicture(20, 10));
        item.setPatternWidth(c.patternWidth);
        item.setSkipWidth(c.skipWidth);
        item.PrepareItem();
        EXPECT_EQ(item.PatternCount(), 0);
        auto dest = filledSurface(4, 4);
        item.DrawItem(*dest, 0, 0, 0);
        EXPECT_EQ(dest->pixel(0, 0), kUntouched);
    }
}

TEST_F(ImageListTest, DrawItemDrawsNothingWithoutAPreparedPattern) {
    TPictureCollectionItem& empty = list.Add();
    empty.PrepareItem();
    TPictureCollectionItem& unprepared = addItem(solidPicture(4, 4, 0xFFFFFF));
    TPictureCollectionItem& prepared = addItem(solidPicture(4, 4, 0xFFFFFF));
    prepared.PrepareItem();

    auto dest = filledSurface(4, 4);
    empty.DrawItem(*dest, 0, 0, 0);
    unprepared.DrawItem(*dest, 0, 0, 0);
    prepared.DrawItem(*dest, 0, 0, 1);
    prepared.DrawItem(*dest, 0, 0, -1);
    EXPECT_FALSE(empty.Prepared());
    EXPECT_EQ(dest->pixel(0, 0), kUntouched);

    prepared.DrawItem(*dest, 0, 0, 0);
    EXPECT_EQ(dest->pixel(0, 0), 0xFFFFFFu);
}

TEST_F(ImageListTest, NewPictureShowsOnlyAfterPrepareItem) {
    TPictureCollectionItem& item = addItem(solidPicture(2, 2, 0x0000FF));
    item.PrepareItem();
    item.setPicture(solidPicture(2, 2, 0x00FF00));

    auto dest = filledSurface(2, 2);
    item.DrawItem(*dest, 0, 0, 0);
    EXPECT_EQ(dest->pixel(0, 0), 0x0000FFu);

    item.PrepareItem();
    item.DrawItem(*dest, 0, 0, 0);
    EXPECT_EQ(dest->pixel(0, 0), 0x00FF00u);

    // An empty picture leaves the item with what it had.
    item.setPicture(Picture());
    item.PrepareItem();
    EXPECT_EQ(item.PatternCount(), 1);
}

TEST(ImageListWithoutScreen, ItemsStayUnpreparedUntilTheScreenIsInitialised) {
    TDXDraw screen;
    TDXImageList list("banners", &screen);
    TDXImageList loose("loose");
    for (TDXImageList* l : {&list, &loose}) {
        TPictureCollectionItem& item = l->Add();
        item.setPicture(solidPicture(2, 2, 0xFFFFFF));
        item.PrepareItem();
        EXPECT_FALSE(item.Ready());
        EXPECT_FALSE(item.Prepared());
    }
    screen.Initialize();
    list.ItemAt(0).PrepareItem();
    EXPECT_TRUE(list.ItemAt(0).Prepared());
}

TEST_F(ImageListTest, TransparentSkipsTheKeyedColourAtTheNextDraw) {
    // Left pixel black (the default key), right pixel white.
    TPictureCollectionItem& item =
        addItem(Picture::bitmapFromPixels(2, 1, {pixelFromRGB(0, 0, 0), 0xFFFFFF}));
    item.PrepareItem();

    auto dest = filledSurface(2, 1);
    item.DrawItem(*dest, 0, 0, 0);
    EXPECT_EQ(dest->pixel(0, 0), kUntouched);
    EXPECT_EQ(dest->pixel(1, 0), 0xFFFFFFu);

    item.setTransparent(false);
    item.DrawItem(*dest, 0, 0, 0);
    EXPECT_EQ(dest->pixel(0, 0), 0u);

    item.setTransparent(true);
    item.setTransparentColor(clWhite);
    dest = filledSurface(2, 1);
    item.DrawItem(*dest, 0, 0, 0);
    EXPECT_EQ(dest->pixel(0, 0), 0u);
    EXPECT_EQ(dest->pixel(1, 0), kUntouched);
}

TEST_F(ImageListTest, TransparentColorRekeysSurfacesOnlyWhenItChanges) {
    TPictureCollectionItem& item = addItem(solidPicture(2, 2, 0xFFFFFF));
    item.setTransparentColor(RGB(255, 0, 0));
    item.PrepareItem();
    TDrawSurface* surface = item.PatternAt(0)->surface;
    EXPECT_EQ(surface->transparentKey(), ColorMatch(RGB(255, 0, 0)));

    surface->setTransparentKey(0x010203);
    item.setTransparentColor(RGB(255, 0, 0));
    EXPECT_EQ(surface->transparentKey(), 0x010203u);

    item.setTransparentColor(0x8000000F); // a system colour is resolved first
    EXPECT_EQ(surface->transparentKey(), ColorMatch(0x8000000F));
    EXPECT_EQ(item.TransparentColor(), 0x8000000Fu);
}

TEST_F(ImageListTest, PreparedSurfaceCarriesTheItemsFlags) {
    TPictureCollectionItem& item = addItem(solidPicture(2, 2, 0xFFFFFF));
    item.setSystemMemory(true);
    item.setTransparentColor(clWhite);
    item.PrepareItem();
    EXPECT_TRUE(item.PatternAt(0)->surface->systemMemory());
    EXPECT_EQ(item.PatternAt(0)->surface->transparentKey(), ColorMatch(clWhite));
}

TEST_F(ImageListTest, FindIndexIgnoresCaseAndTheLastAssignedNameWins) {
    list.Add().setName("PANEL_INFO");
    list.Add().setName("slidething");
    list.Add().setName("Panel_Info");

    for (const char* name : {"PANEL_INFO", "panel_info", "pAnEl_InFo"}) {
        EXPECT_EQ(list.FindIndex(name), 2) << name;
    }
    EXPECT_EQ(list.FindIndex("SLIDETHING"), 1);
    EXPECT_EQ(list.FindIndex("PANEL_DEM"), -1);

    list.ItemAt(0).setName("panel_INFO");
    EXPECT_EQ(list.FindIndex("PANEL_INFO"), 0);
}

TEST_F(ImageListTest, ItemAtOutsideTheListIsAnError) {
    list.Add();
    list.Add();
    EXPECT_EQ(&list.ItemAt(1), &list.ItemAt(1));
    EXPECT_EQ(errorOf([&] { list.ItemAt(2); }), "List index out of bounds (2)");
    EXPECT_EQ(errorOf([&] { list.ItemAt(-1); }), "List index out of bounds (-1)");
}

TEST_F(ImageListTest, DescribeItemNamesTheListAndTheItem) {
    list.Add().setName("installnowB");
    list.Add();
    EXPECT_EQ(describeItem(&list.ItemAt(0)), "panels:installnowB");
    EXPECT_EQ(describeItem(&list.ItemAt(1)), "panels[1]");
    EXPECT_EQ(describeItem(nullptr), "");
}

// An 8-bit "TDIB" payload of one pixel with the given colour table.
Picture eightBitDib(const std::vector<TColor>& colors) {
    std::string bytes;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes += char((v >> (8 * i)) & 0xFF);
        }
    };
    auto put16 = [&](uint16_t v) {
        bytes += char(v & 0xFF);
        bytes += char(v >> 8);
    };
    put32(40);
    put32(1);
    put32(1);
    put16(1);
    put16(8);
    put32(0);
    put32(0);
    put32(0);
    put32(0);
    put32(uint32_t(colors.size()));
    put32(0);
    for (TColor c : colors) {
        bytes += char((c >> 16) & 0xFF);
        bytes += char((c >> 8) & 0xFF);
        bytes += char(c & 0xFF);
        bytes += char(0);
    }
    put32(0);
    return Picture::readDibPayload(bytes);
}

TEST_F(ImageListTest, BuildPaletteTableAddsPictureColoursAfterTheFixedOnes) {
    addItem(eightBitDib({RGB(1, 2, 3), RGB(255, 255, 255), RGB(4, 5, 6)}));
    addItem(coordinatePicture(2, 2)); // no palette
    addItem(eightBitDib({RGB(4, 5, 6), RGB(7, 8, 9)}));
    list.BuildPaletteTable();

    const PaletteTable& table = list.ColorTable();
    EXPECT_EQ(table[0], (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(table[7], (PaletteEntry{192, 192, 192, 0}));
    EXPECT_EQ(table[248], (PaletteEntry{128, 128, 128, 0}));
    EXPECT_EQ(table[255], (PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(table[8], (PaletteEntry{1, 2, 3, 0}));
    EXPECT_EQ(table[9], (PaletteEntry{4, 5, 6, 0}));
    EXPECT_EQ(table[10], (PaletteEntry{7, 8, 9, 0}));
    EXPECT_EQ(table[11], (PaletteEntry{}));
}

TEST(BuildPaletteTable, StopsOnceEveryEntryIsUsed) {
    std::vector<TColor> many;
    for (int i = 0; i < 300; ++i) {
        many.push_back(RGB(uint8_t(i), uint8_t(i >> 8), 77));
    }
    PaletteTable table = buildPaletteTable({many, {RGB(9, 9, 9)}});
    EXPECT_EQ(table[8], (PaletteEntry{0, 0, 77, 0}));
    EXPECT_EQ(table[247], (PaletteEntry{239, 0, 77, 0}));
    EXPECT_EQ(table[248], (PaletteEntry{128, 128, 128, 0}));
    for (const PaletteEntry& e : table) {
        EXPECT_NE(e, (PaletteEntry{9, 9, 9, 0}));
    }
}

// A disc folder in the test's temporary directory.
class ImageListFileTest : public ImageListTest {
  protected:
    void SetUp() override {
        ImageListTest::SetUp();
        root = fs::path(testing::TempDir()) /
               ("imagelist_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "engine" / "images");
    }
    void TearDown() override { fs::remove_all(root); }

    void writeFile(const std::string& relative, const std::string& bytes) {
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }

    static std::string readFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root;
};

TEST_F(ImageListFileTest, SaveThenLoadGivesBackTheSameItems) {
    TPictureCollectionItem& a = addItem(coordinatePicture(6, 4));
    a.setName("slidething");
    a.setPatternWidth(3);
    a.setPatternHeight(2);
    a.setSkipWidth(1);
    a.setSkipHeight(-1);
    a.setSystemMemory(true);
    a.setTransparent(false);
    a.setTransparentColor(0xFF00FF);
    TPictureCollectionItem& b = list.Add();
    b.setTransparentColor(0x123456);
    addItem(eightBitDib({RGB(10, 20, 30)})).setName("PANEL_DEM");

    const FolderDisc paths{DiscPaths(root)};
    list.SaveListFile(paths, "engine\\images\\out.dxg");
    TDXImageList loaded("copy", &screen);
    loaded.LoadListFile(paths, "ENGINE\\Images\\out.dxg");

    ASSERT_EQ(loaded.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        PictureItemData want = list.ItemAt(i).data();
        PictureItemData got = loaded.ItemAt(i).data();
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.patternWidth, want.patternWidth);
        EXPECT_EQ(got.patternHeight, want.patternHeight);
        EXPECT_EQ(got.skipWidth, want.skipWidth);
        EXPECT_EQ(got.skipHeight, want.skipHeight);
        EXPECT_EQ(got.systemMemory, want.systemMemory);
        EXPECT_EQ(got.transparent, want.transparent);
        EXPECT_EQ(got.transparentColor, want.transparentColor);
        EXPECT_EQ(got.picture.className(), want.picture.className());
        EXPECT_EQ(got.picture.pixels(), want.picture.pixels());
    }
    // The screen is initialised, so the loaded items are ready to draw.
    EXPECT_TRUE(loaded.ItemAt(0).Prepared());
    EXPECT_EQ(loaded.ItemAt(0).PatternCount(), 3); // 1 column of 3 + 1, 3 rows of 2 - 1
    EXPECT_FALSE(loaded.ItemAt(1).Prepared());

    fs::path plain = root / "plain.dxg";
    loaded.SaveListFile(plain);
    EXPECT_EQ(readFile(plain), readFile(root / "engine" / "images" / "out.dxg"));
}

TEST_F(ImageListFileTest, LoadedDuplicateNamesFindTheLastInTheFile) {
    std::vector<PictureItemData> items(3);
    items[0].name = "installnow";
    items[1].name = "other";
    items[2].name = "INSTALLNOW";
    writeFile("dup.dxg", writePictureCollection(items));
    list.LoadListFile(FolderDisc(DiscPaths(root)), "dup.dxg");
    EXPECT_EQ(list.FindIndex("installnow"), 2);
}

TEST_F(ImageListFileTest, LoadListFileWithoutAScreenLeavesItemsUnprepared) {
    std::vector<PictureItemData> items(1);
    items[0].picture = solidPicture(2, 2, 0xFFFFFF);
    writeFile("one.dxg", writePictureCollection(items));
    TDXImageList loose("loose");
    loose.LoadListFile(FolderDisc(DiscPaths(root)), "one.dxg");
    ASSERT_EQ(loose.Count(), 1);
    EXPECT_FALSE(loose.ItemAt(0).Ready());
}

TEST_F(ImageListFileTest, ReadErrorKeepsTheItemsReadBeforeItAndIsRethrown) {
    list.Add().setName("old");
    std::vector<PictureItemData> items(2);
    items[0].name = "first";
    items[1].name = "second";
    items[1].picture = coordinatePicture(8, 8);
    std::string whole = writePictureCollection(items);
    std::string cut = whole.substr(0, whole.size() - 100); // inside the second picture
    writeFile("cut.dxg", cut);

    std::vector<PictureItemData> direct;
    std::string expected = errorOf([&] { readPictureCollection(cut, direct); });
    ASSERT_NE(expected, "(no error)");

    EXPECT_EQ(errorOf([&] { list.LoadListFile(FolderDisc(DiscPaths(root)), "cut.dxg"); }),
              expected);
    ASSERT_EQ(list.Count(), int(direct.size()));
    ASSERT_GE(list.Count(), 1);
    EXPECT_EQ(list.ItemAt(0).Name(), "first");
}

TEST_F(ImageListFileTest, FileErrorsNameTheFileAsSpelled) {
    list.Add().setName("kept");
    const FolderDisc paths{DiscPaths(root)};
    EXPECT_EQ(errorOf([&] { list.LoadListFile(paths, "engine\\images\\nothere.dxg"); }),
              "Cannot open file engine\\images\\nothere.dxg");
    // A file that cannot be opened leaves the list as it was.
    EXPECT_EQ(list.FindIndex("kept"), 0);

    EXPECT_EQ(errorOf([&] { list.SaveListFile(paths, "nofolder\\slider.dxg"); }),
              "Cannot create file nofolder\\slider.dxg");
}

} // namespace
} // namespace quendra
