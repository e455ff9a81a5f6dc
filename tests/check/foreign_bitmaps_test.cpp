// Bitmaps that ImageMagick writes at test time, in the variants found in the
// wild, read the three ways this program meets a bitmap: as the background
// mainbg.bmp, as a "TBitmap" picture inside an image list, and by the disc
// check. Each must decode to the pixels ImageMagick itself decodes.
#include "check/CheckFixture.h"

#include "check/DiscCheck.h"
#include "form/BitmapFile.h"
#include "formats/PictureFixtures.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quendra::test {
namespace {

// /usr/local/bin/convert on these machines is another program.
const std::string kConvert = "/usr/bin/convert-im6.q16";

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs an ImageMagick command line and returns what it wrote on stdout.
std::string convert(const std::string& arguments) {
    const std::string command = kConvert + " " + arguments;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (::pclose(pipe) != 0)
        throw std::runtime_error("failed: " + command);
    return out;
}

uint32_t u32At(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(b[at + size_t(i)]);
    return v;
}
uint16_t u16At(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}
void setU32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
}

// What kind of bitmap a file is: header size, bits per pixel, compression.
struct Layout {
    uint32_t headerSize;
    uint16_t bitCount;
    uint32_t compression;
    bool operator==(const Layout&) const = default;
};

void PrintTo(const Layout& l, std::ostream* out) {
    *out << "header " << l.headerSize << ", " << l.bitCount << " bits, compression "
         << l.compression;
}

Layout layoutOf(const std::string& bmp) {
    const uint32_t headerSize = u32At(bmp, 14);
    if (headerSize == 12)
        return {12, u16At(bmp, 24), 0};
    return {headerSize, u16At(bmp, 28), u32At(bmp, 30)};
}

uint32_t pixelOffset(const std::string& bmp) {
    return u32At(bmp, 10);
}
uint32_t rowLength(const std::string& bmp) {
    return (layoutOf(bmp).bitCount * u32At(bmp, 18) + 31) / 32 * 4;
}

// Patches of a written file that keep its picture: ImageMagick decodes the
// patched file to the same pixels as the file it wrote.

// Junk bytes between the colour table and the pixels; the file header's
// pixel offset says where they start.
std::string gapBeforePixels(std::string bmp) {
    const uint32_t offset = pixelOffset(bmp);
    const uint32_t gap = 37;
    bmp.insert(offset, std::string(gap, '\x5A'));
    setU32(bmp, 2, uint32_t(bmp.size()));
    setU32(bmp, 10, offset + gap);
    return bmp;
}

// An 8-bit file whose colours-used field counts only the entries its pixels
// use, while it still carries all 256.
std::string fewerColorsUsed(std::string bmp) {
    const uint32_t width = u32At(bmp, 18), height = u32At(bmp, 22), row = rowLength(bmp);
    uint8_t highest = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            highest = std::max(highest, uint8_t(bmp[pixelOffset(bmp) + y * row + x]));
    if (highest == 255)
        throw std::runtime_error("the pixels use all 256 colours");
    setU32(bmp, 46, highest + 1u);
    return bmp;
}

// Rows stored top row first, flagged by a negative height.
std::string topDown(std::string bmp) {
    const int32_t height = int32_t(u32At(bmp, 22));
    const uint32_t row = rowLength(bmp), offset = pixelOffset(bmp);
    const std::string rows = bmp.substr(offset, size_t(row) * uint32_t(height));
    for (int32_t y = 0; y < height; ++y)
        rows.substr(size_t(y) * row, row)
            .copy(bmp.data() + offset + size_t(height - 1 - y) * row, row);
    setU32(bmp, 22, uint32_t(-height));
    return bmp;
}

struct Variant {
    const char* name;
    std::string convertArguments; // the source picture is "in.png", the output "out.bmp"
    Layout layout;                // what ImageMagick writes for them
    std::function<std::string(std::string)> patch = nullptr;
    // Where this program deliberately decodes otherwise: ImageMagick's
    // channel value turned into ours.
    std::function<uint8_t(uint8_t)> ours = nullptr;
};

const Variant kVariants[] = {
    {"core header, 24 bits", "in.png BMP2:out.bmp", {12, 24, 0}},
    {"core header, 8-bit colour table", "in.png -type palette BMP2:out.bmp", {12, 8, 0}},
    {"1 bit", "in.png -monochrome BMP3:out.bmp", {40, 1, 0}},
    {"4 bits", "in.png -colors 16 -type palette -compress none BMP3:out.bmp", {40, 4, 0}},
    {"8 bits", "in.png -type palette -compress none BMP3:out.bmp", {40, 8, 0}},
    // ImageMagick 6 writes run-length data as RLE8 at any colour count, never
    // RLE4; the hand-made pictures of the picture tests cover RLE4.
    {"8 bits, run-length", "in.png -type palette -compress RLE BMP3:out.bmp", {40, 8, 1}},
    {"24 bits", "in.png BMP3:out.bmp", {40, 24, 0}},
    {"24 bits, version 5 header", "in.png BMP:out.bmp", {124, 24, 0}},
    {"8 bits, version 5 header",
     "in.png -type palette -compress none -define bmp:format=bmp4 BMP:out.bmp",
     {124, 8, 0}},
    {"16 bits, bit fields 5-6-5", "in.png -define bmp:subtype=RGB565 BMP:out.bmp", {124, 16, 3}},
    {"16 bits, bit fields 5-5-5", "in.png -define bmp:subtype=RGB555 BMP:out.bmp", {124, 16, 3}},
    {"16 bits, bit fields 1-5-5-5 with alpha",
     "in.png -alpha on -define bmp:subtype=ARGB1555 BMP:out.bmp",
     {124, 16, 3}},
    // ImageMagick 6 leaves the low bits of a 4-bit channel zero, so its
    // brightest value is 240; ours repeats the high bits, as for 5- and 6-bit
    // channels, so that full scale stays white.
    {"16 bits, bit fields 4-4-4-4 with alpha",
     "in.png -alpha on -define bmp:subtype=ARGB4444 BMP:out.bmp",
     {124, 16, 3},
     nullptr,
     [](uint8_t v) { return uint8_t(v | v >> 4); }},
    // The surface has no alpha: translucent pixels keep their colour.
    {"32 bits, bit fields with alpha",
     "in.png -alpha set -channel A -evaluate set 50% +channel BMP:out.bmp",
     {124, 32, 3}},
    {"24 bits, top row first", "in.png BMP3:out.bmp", {40, 24, 0}, topDown},
    {"8 bits, top row first",
     "in.png -type palette -compress none BMP3:out.bmp",
     {40, 8, 0},
     topDown},
    {"8 bits, gap before the pixels",
     "in.png -type palette -compress none BMP3:out.bmp",
     {40, 8, 0},
     gapBeforePixels},
    {"24 bits, version 5 header, gap before the pixels",
     "in.png BMP:out.bmp",
     {124, 24, 0},
     gapBeforePixels},
    {"core header, gap before the pixels",
     "in.png -type palette BMP2:out.bmp",
     {12, 8, 0},
     gapBeforePixels},
    {"run-length, gap before the data",
     "in.png -type palette -compress RLE BMP3:out.bmp",
     {40, 8, 1},
     gapBeforePixels},
    {"colours-used below the table carried",
     "in.png -colors 100 -type palette -compress none BMP3:out.bmp",
     {40, 8, 0},
     fewerColorsUsed},
};

void PrintTo(const Variant& v, std::ostream* out) {
    *out << v.name;
}

// A folder for the files ImageMagick writes, with the source picture: a
// crop of its built-in rose photograph, odd-sized so rows carry padding.
class ForeignBitmaps : public testing::TestWithParam<Variant> {
  protected:
    static void SetUpTestSuite() {
        folder_ = new fs::path(fs::temp_directory_path() /
                               ("quendra-foreign-bmp-" + std::to_string(::getpid())));
        fs::create_directories(*folder_);
        convert("rose: -crop 23x37+10+5 +repage " + (*folder_ / "in.png").string());
    }
    static void TearDownTestSuite() {
        fs::remove_all(*folder_);
        delete folder_;
        folder_ = nullptr;
    }

    // The file ImageMagick writes for the variant's arguments.
    static std::string written(const std::string& arguments) {
        std::string command = arguments;
        for (const char* name : {"in.png", "out.bmp"})
            command.replace(command.find(name), std::string(name).size(),
                            (*folder_ / name).string());
        convert(command);
        return readFile(*folder_ / "out.bmp");
    }

    // ImageMagick's decoding of a bitmap as pixels, top row first.
    static std::vector<Pixel> decodedByImageMagick(const std::string& bmp) {
        const fs::path file = *folder_ / "decode.bmp";
        writeFile(file, bmp);
        const std::string rgb = convert(file.string() + " -depth 8 rgb:-");
        std::vector<Pixel> pixels;
        for (size_t i = 0; i + 3 <= rgb.size(); i += 3)
            pixels.push_back(
                pixelFromRGB(uint8_t(rgb[i]), uint8_t(rgb[i + 1]), uint8_t(rgb[i + 2])));
        return pixels;
    }

    static inline fs::path* folder_ = nullptr;
};

std::string hex(Pixel p) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", unsigned(p & kPixelMask));
    return text;
}

// Pixels of a 23 x 37 picture against ImageMagick's, said briefly when they differ.
testing::AssertionResult samePixels(const std::vector<Pixel>& ours,
                                    const std::vector<Pixel>& imageMagick) {
    if (ours.size() != imageMagick.size())
        return testing::AssertionFailure()
               << ours.size() << " pixels, ImageMagick has " << imageMagick.size();
    size_t wrong = 0, first = 0;
    for (size_t i = ours.size(); i-- > 0;)
        if ((ours[i] & kPixelMask) != imageMagick[i]) {
            ++wrong;
            first = i;
        }
    if (wrong == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << wrong << " of " << ours.size() << " pixels differ; the first at (" << first % 23
           << ", " << first / 23 << ") is " << hex(ours[first]) << ", ImageMagick has "
           << hex(imageMagick[first]);
}

Pixel mapChannels(Pixel p, const std::function<uint8_t(uint8_t)>& f) {
    return pixelFromRGB(f(uint8_t(p >> 16)), f(uint8_t(p >> 8)), f(uint8_t(p)));
}

// The picture of an image list holding the bitmap as a "TBitmap" item,
// and the same after the list is written and read back.
std::pair<Picture, Picture> throughImageList(const std::string& bmp) {
    using namespace fixtures;
    const std::string item =
        prop("Name", "\x06" + shortString("foreign")) +
        prop("Picture.Data", dataValue("TBitmap", le32(uint32_t(bmp.size())) + bmp));
    std::vector<PictureItemData> items, again;
    readPictureCollection(listFile({item}), items);
    readPictureCollection(writePictureCollection(items), again);
    return {items.at(0).picture, again.at(0).picture};
}

TEST_P(ForeignBitmaps, DecodeAsImageMagickDoes) {
    const Variant& v = GetParam();
    const std::string original = written(v.convertArguments);
    ASSERT_EQ(layoutOf(original), v.layout) << "ImageMagick wrote another kind of bitmap";
    const std::string bmp = v.patch ? v.patch(original) : original;

    std::vector<Pixel> expected = decodedByImageMagick(bmp);
    ASSERT_EQ(expected.size(), size_t(23 * 37));
    if (v.patch) {
        ASSERT_TRUE(samePixels(decodedByImageMagick(original), expected))
            << "the patch changed the picture";
    }
    if (v.ours)
        for (Pixel& p : expected)
            p = mapChannels(p, v.ours);

    CheckFixture fixture;
    fixture.disc.writeFile("engine/images/mainbg.bmp", bmp);
    const FolderDisc& paths = fixture.disc.files();
    const Picture background = LoadBitmapFile(paths, "engine\\images\\mainbg.bmp");
    EXPECT_EQ(background.width(), 23);
    EXPECT_EQ(background.height(), 37);
    EXPECT_TRUE(samePixels(background.pixels(), expected)) << "as mainbg.bmp";

    const auto [listed, rewritten] = throughImageList(bmp);
    EXPECT_TRUE(samePixels(listed.pixels(), expected)) << "in an image list";
    EXPECT_TRUE(samePixels(rewritten.pixels(), expected)) << "in an image list written back";

    std::vector<std::string> findings;
    for (const Finding& finding : checkDisc(paths))
        findings.push_back(formatFinding(finding));
    EXPECT_THAT(findings, testing::IsEmpty()) << "by the disc check";
}

INSTANTIATE_TEST_SUITE_P(Variants, ForeignBitmaps, testing::ValuesIn(kVariants),
                         [](const testing::TestParamInfo<Variant>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(uint8_t(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
} // namespace quendra::test
