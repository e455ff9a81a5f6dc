// The demo disc's pictures: background, image lists, banners; and the whole
// disc coming out the same every time.
#include "tools/demo_disc/DemoDiscFixture.h"

#include "common/Text.h"
#include "discdata/DiscData.h"
#include "formats/Picture.h"
#include "tools/demo_disc/BmpBytes.h"
#include "tools/demo_disc/Palette.h"
#include "tools/demo_disc/Preview.h"

#include <gif_lib.h>
#include <gmock/gmock.h>

#include <QImage>

#include <map>
#include <set>

namespace fs = std::filesystem;

namespace quendra::test {
namespace {

constexpr Pixel kFuchsiaPixel = 0xFF00FF;

uint32_t le32(std::string_view s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
           uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

Pixel pixelAt(const Picture& picture, int x, int y) {
    return picture.pixels()[size_t(y) * picture.width() + x] & kPixelMask;
}

class DemoDiscImagesTest : public DemoDiscTest {
  protected:
    static std::vector<PictureItemData> list(const std::string& file) {
        std::vector<PictureItemData> items;
        readPictureCollection(bytes("engine/images/" + file), items);
        return items;
    }
    static const PictureItemData& named(const std::vector<PictureItemData>& items,
                                        const std::string& name) {
        for (const PictureItemData& item : items)
            if (sameText(item.name, name))
                return item;
        throw std::runtime_error("no item " + name);
    }
    static int32_t spriteCount() {
        DiscDataList d(splitDiscDataLines(bytes("engine/data/discdata.qdx")));
        return strToInt(d.MarkerValue("*Spritecount"));
    }
};

TEST_F(DemoDiscImagesTest, BackgroundIsAPlainBottomUpTrueColourBitmapBlackOnlyUnderTheBanners) {
    const std::string bmp = bytes("engine/images/mainbg.bmp");
    ASSERT_THAT(bmp, testing::StartsWith("BM"));
    EXPECT_EQ(le32(bmp, 18), 800u);
    EXPECT_EQ(le32(bmp, 22), 573u); // positive: bottom row first
    EXPECT_EQ(uint8_t(bmp[28]), 24);
    EXPECT_EQ(le32(bmp, 30), 0u);
    const Picture picture = demodisc::bitmapPicture(bmp);
    int blackAbove = 0;
    int blackBelow = 0;
    for (int y = 0; y < 573; ++y)
        for (int x = 0; x < 800; ++x)
            if (pixelAt(picture, x, y) == 0)
                ++(y < 500 ? blackAbove : blackBelow);
    // Black is never repainted by the frame loop: only where nothing moves.
    EXPECT_EQ(blackAbove, 0);
    EXPECT_GT(blackBelow, 800 * 40);
}

TEST_F(DemoDiscImagesTest, PanelsHoldEveryNamedPictureInAShapeThatFitsTheScreen) {
    const auto items = list("panels.dxg");
    for (const char* name :
         {"slidething", "topslider", "installnow", "installnowB", "viewreadme", "viewreadmeB",
          "printreadme", "printreadmeB", "PANEL_DEM", "PANEL_INFO", "PANEL_TOP2", "PANEL_BOT2"}) {
        SCOPED_TRACE(name);
        const Picture& picture = named(items, name).picture;
        EXPECT_FALSE(picture.empty());
    }
    const Picture& bar = named(items, "slidething").picture;
    EXPECT_EQ(bar.width(), 800);
    EXPECT_LE(bar.height(), 8);
    EXPECT_EQ(pixelAt(bar, 0, 0), kFuchsiaPixel);
    // The view and print hot zones (728, 168) and (732, 264) must not overlap.
    EXPECT_LT(named(items, "viewreadmeB").picture.height(), 96);
    EXPECT_LE(264 + named(items, "printreadmeB").picture.height(), 346);
    EXPECT_LE(24 + named(items, "installnowB").picture.width(), 110); // left of the texts
    for (auto [normal, lit] :
         {std::pair{"installnowB", "installnow"}, std::pair{"viewreadmeB", "viewreadme"},
          std::pair{"printreadmeB", "printreadme"}}) {
        const Picture& a = named(items, normal).picture;
        const Picture& b = named(items, lit).picture;
        EXPECT_EQ(a.width(), b.width()) << normal;
        EXPECT_EQ(a.height(), b.height()) << normal;
        EXPECT_NE(a.pixels(), b.pixels()) << normal;
        EXPECT_TRUE(named(items, normal).transparent);
        EXPECT_EQ(named(items, normal).transparentColor, 0xFF00FFu);
    }
    // The rollover box is drawn over its own texts: its key is pixel (3, 0),
    // and where the texts go it must be see-through.
    const Picture& info = named(items, "PANEL_INFO").picture;
    EXPECT_EQ(pixelAt(info, 3, 0), kFuchsiaPixel);
    EXPECT_NE(pixelAt(info, info.width() / 2, 1), kFuchsiaPixel);
    for (auto [x, y] : {std::pair{5, 10}, std::pair{60, 12}, std::pair{5, 30}, std::pair{100, 45},
                        std::pair{150, 58}})
        EXPECT_EQ(pixelAt(info, x, y), kFuchsiaPixel) << x << "," << y;
    // The frame colour comes from pixel (10, 0) of the demo panel: dark, not black.
    const Pixel frame = pixelAt(named(items, "PANEL_DEM").picture, 10, 0);
    EXPECT_NE(frame, 0u);
    EXPECT_LT(((frame >> 16) & 0xFF) + ((frame >> 8) & 0xFF) + (frame & 0xFF), 200u);
    EXPECT_EQ(named(items, "PANEL_BOT2").picture.width(), 800);
}

TEST_F(DemoDiscImagesTest, TopPanelsCarryTheButtonLabelsInsideTheirHotZones) {
    const auto items = list("top_panels.dxg");
    const Picture& labelled = named(items, "panel_top_none").picture;
    const Picture& blank = named(items, "panel_top_blank").picture;
    ASSERT_EQ(labelled.width(), 800);
    ASSERT_GE(labelled.height(), 87);
    ASSERT_EQ(blank.width(), labelled.width());
    ASSERT_EQ(blank.height(), labelled.height());
    const std::vector<std::array<int, 4>> zones = {
        {327, 17, 469, 51}, {469, 17, 598, 51}, {596, 17, 736, 51}, {735, 17, 792, 51},
        {327, 50, 444, 86}, {443, 50, 565, 86}, {564, 50, 793, 86}};
    auto inAnyZone = [&](int x, int y) {
        for (const auto& z : zones)
            if (x >= z[0] && x <= z[2] && y >= z[1] && y <= z[3])
                return true;
        return false;
    };
    std::vector<int> differing(zones.size(), 0);
    for (int y = 0; y < labelled.height(); ++y)
        for (int x = 0; x < 800; ++x) {
            if (pixelAt(labelled, x, y) == pixelAt(blank, x, y))
                continue;
            ASSERT_TRUE(inAnyZone(x, y)) << "label outside the zones at " << x << "," << y;
            for (size_t z = 0; z < zones.size(); ++z)
                differing[z] +=
                    x >= zones[z][0] && x <= zones[z][2] && y >= zones[z][1] && y <= zones[z][3];
        }
    for (size_t z = 0; z < zones.size(); ++z)
        EXPECT_GT(differing[z], 100) << "zone " << z << " has no label";
}

TEST_F(DemoDiscImagesTest, SliderListsHoldOneMorePictureThanSlotsInEveryEncoding) {
    const int32_t count = spriteCount();
    for (auto [file, width, height] :
         {std::tuple{"slider.dxg", 284, 210}, std::tuple{"slider2.dxg", 60, 45}}) {
        SCOPED_TRACE(file);
        const auto items = list(file);
        ASSERT_GE(int32_t(items.size()), count + 1);
        std::set<std::pair<int, bool>> encodings;
        for (const PictureItemData& item : items) {
            EXPECT_EQ(item.picture.width(), width);
            EXPECT_EQ(item.picture.height(), height);
            encodings.insert({item.picture.bitCount(), item.picture.runLength()});
        }
        EXPECT_TRUE(encodings.count({24, false}));
        EXPECT_TRUE(encodings.count({8, false}));
        EXPECT_TRUE(encodings.count({8, true})) << "no run-length encoded picture";
    }
    // Large panels are shaped: their corners show the screen through.
    for (const PictureItemData& item : list("slider.dxg")) {
        EXPECT_TRUE(item.transparent);
        EXPECT_EQ(pixelAt(item.picture, 0, 0), kFuchsiaPixel);
        EXPECT_NE(pixelAt(item.picture, 142, 105), kFuchsiaPixel);
    }
    EXPECT_FALSE(list("banners.dxg").empty());
}

// A row of runs and literal stretches of every length the encoder must split:
// long runs over 255, odd literals that need padding, single pixels.
demodisc::IndexedImage rleFixture() {
    demodisc::IndexedImage image;
    image.width = 301;
    image.height = 3;
    image.palette = demodisc::discPalette();
    image.indices.resize(size_t(image.width) * image.height);
    for (int x = 0; x < image.width; ++x) {
        image.indices[size_t(x)] = x < 270 ? 7 : uint8_t(x % 5);            // run > 255, literals
        image.indices[size_t(image.width + x)] = uint8_t((x / 2) % 3 + 40); // pairs
        image.indices[size_t(2 * image.width + x)] = x % 4 == 0 ? 9 : 200;  // 1 + run of 3
    }
    return image;
}

TEST(DemoDiscBitmap, RunLengthAndPlainEightBitBitmapsShowTheSamePixels) {
    const demodisc::IndexedImage image = rleFixture();
    const Picture rle = demodisc::bitmapPicture(demodisc::bmpRle8(image));
    const Picture plain = demodisc::bitmapPicture(demodisc::bmp8(image));
    ASSERT_TRUE(rle.runLength());
    ASSERT_EQ(rle.width(), image.width);
    ASSERT_EQ(rle.height(), image.height);
    const QImage expected = demodisc::toImage(image);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            ASSERT_EQ(pixelAt(rle, x, y), expected.pixel(x, y) & kPixelMask) << x << "," << y;
            ASSERT_EQ(pixelAt(plain, x, y), expected.pixel(x, y) & kPixelMask) << x << "," << y;
        }
    const std::string data = demodisc::encodeRle8(image);
    EXPECT_LT(data.size(), size_t(image.width) * image.height);
    EXPECT_TRUE(data.ends_with(std::string("\0\1", 2)));
}

TEST(DemoDiscPalette, KeyColourStaysExactAndNothingElseBecomesIt) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(250, 8, 250)); // nearly fuchsia
    image.setPixel(1, 1, qRgb(255, 0, 255));
    for (demodisc::Dither dither : {demodisc::Dither::None, demodisc::Dither::Ordered}) {
        const demodisc::IndexedImage out = demodisc::quantise(image, dither);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(out.at(x, y) == demodisc::kFuchsiaIndex, x == 1 && y == 1)
                    << x << "," << y;
    }
    EXPECT_EQ(demodisc::discPalette()[demodisc::kFuchsiaIndex], qRgb(255, 0, 255));
}

struct GifFacts {
    int width = 0;
    int height = 0;
    std::optional<int> loop;
    std::set<int> disposals;
    std::set<int> delays;
    bool transparency = false;
};

GifFacts readGif(const fs::path& file) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (gif == nullptr)
        throw std::runtime_error("cannot open " + file.string());
    GifFacts facts;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        throw std::runtime_error("cannot decode " + file.string());
    }
    facts.width = gif->SWidth;
    facts.height = gif->SHeight;
    EXPECT_GE(gif->ImageCount, 1) << file;
    // The repeat block comes before the first image, so giflib keeps it with
    // that image's extensions; its data follows as a continuation block.
    const SavedImage& first = gif->SavedImages[0];
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& b = first.ExtensionBlocks[i];
        const ExtensionBlock& sub = first.ExtensionBlocks[i + 1];
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
            std::string(reinterpret_cast<char*>(b.Bytes), 11) == "NETSCAPE2.0" &&
            sub.ByteCount == 3 && sub.Bytes[0] == 1)
            facts.loop = sub.Bytes[1] | sub.Bytes[2] << 8;
    }
    for (int i = 0; i < gif->ImageCount; ++i) {
        const GifImageDesc& d = gif->SavedImages[i].ImageDesc;
        EXPECT_LE(d.Left + d.Width, gif->SWidth) << file << " frame " << i;
        EXPECT_LE(d.Top + d.Height, gif->SHeight) << file << " frame " << i;
        GraphicsControlBlock gcb{};
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
            facts.disposals.insert(gcb.DisposalMode);
            facts.delays.insert(gcb.DelayTime);
            facts.transparency = facts.transparency || gcb.TransparentColor != NO_TRANSPARENT_COLOR;
        }
    }
    DGifCloseFile(gif, &error);
    return facts;
}

TEST_F(DemoDiscImagesTest, BannerGifsDecodeAndUseEveryAnimationFeature) {
    const fs::path folder = disc() / "engine/images/banners";
    std::set<int> disposals;
    std::set<int> delays;
    std::set<std::optional<int>> loops;
    bool transparency = false;
    for (int k = 0; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const GifFacts facts = readGif(folder / ("banner" + std::to_string(k) + ".gif"));
        EXPECT_EQ(facts.width, 468);
        EXPECT_EQ(facts.height, 60);
        disposals.insert(facts.disposals.begin(), facts.disposals.end());
        delays.insert(facts.delays.begin(), facts.delays.end());
        loops.insert(facts.loop);
        transparency = transparency || facts.transparency;
    }
    const GifFacts bar = readGif(folder / "freeissue_adbar.gif");
    EXPECT_EQ(bar.width, 143);
    EXPECT_EQ(bar.height, 60);
    EXPECT_EQ(disposals, (std::set<int>{0, 1, 2, 3}));
    EXPECT_TRUE(delays.count(0));
    EXPECT_TRUE(delays.count(2)); // 20 ms
    EXPECT_TRUE(transparency);
    EXPECT_TRUE(loops.count(0));
    EXPECT_TRUE(loops.count(3));
    EXPECT_TRUE(loops.count(std::nullopt));
}

TEST_F(DemoDiscImagesTest, PreviewPicturesTheWrittenDisc) {
    ScratchFolder out;
    demodisc::writePreview(disc(), out.path() / "shot.png", 3);
    QImage shot(QString::fromStdString((out.path() / "shot.png").string()));
    ASSERT_EQ(shot.size(), QSize(792, 573));
    // Block 3's large panel (slider picture 2) rests at (437, 136).
    const auto sliders = list("slider.dxg");
    EXPECT_EQ(shot.pixel(437 + 142, 136 + 105) & kPixelMask, pixelAt(sliders[2].picture, 142, 105));
}

TEST(DemoDiscOutput, TwoRunsWriteTheSameFilesByteForByte) {
    ScratchFolder first;
    ScratchFolder second;
    demodisc::makeDemoDisc(first.path());
    demodisc::makeDemoDisc(second.path());
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(first.path()))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), first.path()).string()] =
                readFileBytes(entry.path(), entry.path().string());
    size_t seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(second.path())) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = fs::relative(entry.path(), second.path()).string();
        ASSERT_TRUE(files.count(name)) << name;
        EXPECT_TRUE(files[name] == readFileBytes(entry.path(), name)) << name << " differs";
        ++seen;
    }
    EXPECT_EQ(seen, files.size());
    EXPECT_GT(seen, 50u);
}

} // namespace
} // namespace quendra::test
