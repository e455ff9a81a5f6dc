#include "DxgCommands.h"
#include "Manifest.h"

#include "common/Error.h"
#include "support/ErrorOf.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace quendra;
using namespace quendra::dxgtool;
namespace fs = std::filesystem;

namespace {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "dxgtool-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

using quendra::test::errorOf;

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A picture file of `colors` colours (if it has enough pixels) in runs of three.
void writeImage(const fs::path& file, int width, int height, int colors) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int n = (x / 3 + y * ((width + 2) / 3)) % colors;
            image.setPixel(x, y, qRgb(n % 256, n / 256 * 100, 200));
        }
    }
    ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
}

std::vector<Pixel> imagePixels(const fs::path& file) {
    QImage image =
        QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    std::vector<Pixel> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            pixels.push_back(image.pixel(x, y) & kPixelMask);
        }
    }
    return pixels;
}

TEST(DxgManifest, ReadsEveryKeyAndKeepsDefaults) {
    std::vector<ManifestEntry> entries = parseManifest(
        "# artwork\n"
        "\n"
        "name=PANEL_DEM file=dem.png transparent=0 color=clFuchsia pattern=30x20 skip=5x-3 "
        "system=1 format=rle8   # the demo panel\r\n"
        "name=\"two \\\"quoted\\\" words\" color=$00123456\n"
        "color=16711935\n"
        "color=0x80000018 format=dib8");
    ASSERT_EQ(entries.size(), 4u);
    const ManifestEntry& e = entries[0];
    EXPECT_EQ(e.line, 3);
    EXPECT_EQ(e.name, "PANEL_DEM");
    EXPECT_EQ(e.file, "dem.png");
    EXPECT_FALSE(e.transparent);
    EXPECT_EQ(e.color, 0xFF00FFu);
    EXPECT_EQ(e.patternWidth, 30);
    EXPECT_EQ(e.patternHeight, 20);
    EXPECT_EQ(e.skipWidth, 5);
    EXPECT_EQ(e.skipHeight, -3);
    EXPECT_TRUE(e.systemMemory);
    EXPECT_EQ(e.format, PictureFormat::Rle8);

    EXPECT_EQ(entries[1].name, "two \"quoted\" words");
    EXPECT_EQ(entries[1].color, 0x123456u);
    EXPECT_TRUE(entries[1].transparent);
    EXPECT_EQ(entries[1].file, "");
    EXPECT_EQ(entries[1].format, PictureFormat::Bmp24);
    EXPECT_EQ(entries[2].color, 0xFF00FFu);
    EXPECT_EQ(entries[3].color, 0x80000018u);
    EXPECT_EQ(entries[3].format, PictureFormat::Dib8);

    for (const ManifestEntry& entry : entries) {
        ManifestEntry again = parseManifest(manifestLine(entry)).at(0);
        EXPECT_EQ(manifestLine(again), manifestLine(entry));
    }
}

TEST(DxgManifest, NamesTheLineOfAnythingItDoesNotUnderstand) {
    std::vector<std::pair<std::string, std::string>> cases = {
        {"size=3", "manifest line 2: unknown key 'size'"},
        {"name", "manifest line 2: expected key=value, not 'name'"},
        {"transparent=yes", "manifest line 2: transparent must be 0 or 1, not 'yes'"},
        {"color=clPink", "manifest line 2: bad color 'clPink'"},
        {"color=$12G", "manifest line 2: bad color '$12G'"},
        {"pattern=30", "manifest line 2: pattern must be WIDTHxHEIGHT, not '30'"},
        {"skip=ax1", "manifest line 2: bad skip 'a'"},
        {"format=png", "manifest line 2: format must be bmp24, bmp8, dib8 or rle8, not 'png'"},
        {"name=\"open", "manifest line 2: unclosed quote"},
    };
    for (const auto& [line, message] : cases) {
        const std::string text = "name=ok\n" + line;
        EXPECT_EQ(errorOf([&] { parseManifest(text); }), message) << line;
    }
}

TEST(DxgTool, PackedListHoldsThePicturesInTheAskedForms) {
    TempDir dir;
    writeImage(dir.path() / "photo.png", 300, 4, 300);
    writeImage(dir.path() / "art.bmp", 33, 5, 12);
    std::vector<ManifestEntry> entries =
        parseManifest("name=photo file=photo.png\n"
                      "name=art8 file=art.bmp format=bmp8 color=clFuchsia\n"
                      "name=artdib file=art.bmp format=dib8 transparent=0\n"
                      "name=artrle file=art.bmp format=rle8 skip=1x2\n"
                      "name=none\n");
    std::string file = writePictureCollection(packItems(entries, dir.path()));
    std::vector<PictureItemData> items;
    readPictureCollection(file, items);
    ASSERT_EQ(items.size(), 5u);

    struct Expect {
        Picture::Kind kind;
        int bitCount;
        bool runLength;
        const char* source;
    };
    Expect expected[] = {{Picture::Kind::Bitmap, 24, false, "photo.png"},
                         {Picture::Kind::Bitmap, 8, false, "art.bmp"},
                         {Picture::Kind::Dib, 8, false, "art.bmp"},
                         {Picture::Kind::Dib, 8, true, "art.bmp"}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(items[i].name);
        EXPECT_EQ(items[i].picture.kind(), expected[i].kind);
        EXPECT_EQ(items[i].picture.bitCount(), expected[i].bitCount);
        EXPECT_EQ(items[i].picture.runLength(), expected[i].runLength);
        EXPECT_EQ(items[i].picture.pixels(), imagePixels(dir.path() / expected[i].source));
    }
    EXPECT_EQ(items[1].transparentColor, 0xFF00FFu);
    EXPECT_FALSE(items[2].transparent);
    EXPECT_EQ(items[3].skipHeight, 2);
    EXPECT_TRUE(items[4].picture.empty());
}

TEST(DxgTool, PackRefusesMissingFilesAndTooManyColoursForEightBits) {
    TempDir dir;
    writeImage(dir.path() / "photo.png", 300, 4, 300);
    EXPECT_EQ(errorOf([&] { packItems(parseManifest("file=gone.png"), dir.path()); }),
              "Cannot open file " + (dir.path() / "gone.png").string());
    EXPECT_EQ(
        errorOf([&] { packItems(parseManifest("\nfile=photo.png format=bmp8"), dir.path()); }),
        "manifest line 2: photo.png has more than 256 colours; use format=bmp24");
}

TEST(DxgTool, ExtractedManifestPacksBackToTheSameBytes) {
    TempDir dir;
    writeImage(dir.path() / "photo.png", 300, 4, 300);
    writeImage(dir.path() / "art.png", 33, 5, 12);
    std::vector<ManifestEntry> entries =
        parseManifest("name=photo file=photo.png pattern=10x9 system=1 color=$00123456\n"
                      "name=\"odd/name\" file=art.png format=bmp8 transparent=0\n"
                      "file=art.png format=dib8 color=clBtnFace\n"
                      "name=rle file=art.png format=rle8 skip=2x0\n"
                      "name=nothing\n");
    std::string first = writePictureCollection(packItems(entries, dir.path()));
    fs::path listFile = dir.path() / "first.dxg";
    std::ofstream(listFile, std::ios::binary) << first;

    fs::path out = dir.path() / "out";
    std::string written = extractItems(readListFile(listFile), out);
    for (const char* name : {"0-photo.png", "1-odd_name.png", "2.png", "3-rle.png"}) {
        EXPECT_TRUE(fs::exists(out / name)) << name;
    }
    EXPECT_NE(written.find((out / "manifest.txt").string()), std::string::npos);

    std::vector<PictureItemData> again =
        packItems(parseManifest(fileBytes(out / "manifest.txt")), out);
    EXPECT_EQ(writePictureCollection(again), first);
}

TEST(DxgTool, ListShowsOneLinePerItem) {
    std::vector<PictureItemData> items(2);
    items[0].name = "PANEL_DEM";
    items[0].picture = Picture::bitmapFromPixels(3, 2, std::vector<Pixel>(6));
    items[0].transparentColor = 0xFF00FF;
    items[1].transparent = false;
    items[1].systemMemory = true;
    items[1].patternWidth = 30;
    items[1].skipHeight = 4;
    items[1].transparentColor = 0x123456;
    EXPECT_EQ(listText(items),
              "0\tPANEL_DEM\tTBitmap 3x2 24-bit\tpattern 0x0\tskip 0x0\ttransparent\tclFuchsia\n"
              "1\t\tempty\tpattern 30x0\tskip 0x4\topaque,system\t$00123456\n");
}

TEST(DxgTool, ReadingAMissingOrBrokenListGivesTheSystemText) {
    TempDir dir;
    fs::path missing = dir.path() / "missing.dxg";
    EXPECT_EQ(errorOf([&] { readListFile(missing); }), "Cannot open file " + missing.string());
    fs::path broken = dir.path() / "broken.dxg";
    std::ofstream(broken, std::ios::binary) << "not a list";
    EXPECT_EQ(errorOf([&] { readListFile(broken); }), "Invalid stream format");
}

} // namespace
