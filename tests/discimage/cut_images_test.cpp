// `quendra check` on images cut short, as a failed download or copy leaves
// them: every file it cannot read because the image ends before the file
// does is named with that reason, whether the file starts past the end or
// starts inside and runs past it.

#include "ImageFixture.h"

#include "CheckReport.h"

#include <regex>
#include <sstream>

namespace quendra::test {
namespace {

// The first sector of a file of the image, as isoinfo reads it.
uint32_t firstSector(const fs::path& image, const std::string& folder, const std::string& name) {
    const fs::path listing = image.string() + ".listing";
    run("{ isoinfo -R -l -i " + quoted(image) + " > " + quoted(listing) + "; }");
    std::istringstream lines(fileBytes(listing));
    std::string line;
    bool inFolder = false;
    while (std::getline(lines, line)) {
        if (line.starts_with("Directory listing of "))
            inFolder = line == "Directory listing of /" + folder + "/";
        std::smatch match;
        if (inFolder &&
            std::regex_search(line, match, std::regex(R"(\[\s*(\d+) \d+\]\s+(\S+)\s*$)")) &&
            match[2] == name)
            return uint32_t(std::stoul(match[1]));
    }
    ADD_FAILURE() << "isoinfo lists no /" << folder << "/" << name;
    return 0;
}

void cut(const fs::path& from, const fs::path& to, uint64_t bytes) {
    std::string image = fileBytes(from);
    ASSERT_LT(bytes, image.size());
    image.resize(bytes);
    writeFile(to, image);
}

TEST(CutImages, CheckNamesEveryReadTheImageEndsBefore) {
    ScratchFolder scratch;
    const fs::path disc = scratch.path() / "disc";
    demodisc::makeDemoDisc(disc);
    // xorriso writes the engine's files in name order, the disc data before
    // the banners; genisoimage writes the disc data after them.
    const fs::path xorriso = scratch.path() / "xorriso.iso";
    makeIso(disc, xorriso, "-R");
    const fs::path genisoimage = scratch.path() / "genisoimage.iso";
    makeGenisoimage(disc, genisoimage, "-R");
    const uint32_t data = firstSector(xorriso, "engine/data", "discdata.qdx");
    const uint32_t banner = firstSector(xorriso, "engine/images/banners", "banner0.gif");
    ASSERT_LT(data, banner);
    ASSERT_GT(fs::file_size(disc / "engine/data/discdata.qdx"), 2048u);
    ASSERT_GT(fs::file_size(disc / "engine/images/banners/banner0.gif"), 2048u);
    const std::string reason = "lies past the end of the disc image (is the image cut short?)";
    const std::string discData =
        "engine/data/discdata.qdx: Cannot open file engine\\data\\discdata.qdx: the file " + reason;

    struct Case {
        const char* name;
        fs::path whole;
        uint64_t bytes;
        // A line the report must hold.
        std::string expected;
    };
    const Case cases[] = {
        {"300 sectors short", genisoimage, fs::file_size(genisoimage) - 300 * 2048, discData},
        {"300 sectors short, written by xorriso", xorriso, fs::file_size(xorriso) - 300 * 2048,
         "engine/images/top_panels.dxg: Cannot open file engine\\images\\top_panels.dxg: the "
         "file " +
             reason},
        {"ending inside a banner", xorriso, uint64_t(banner + 1) * 2048,
         "engine/images/banners/banner0.gif: Cannot open file "
         "engine\\images\\banners\\banner0.gif: the file " +
             reason},
        {"ending inside the disc data", xorriso, uint64_t(data + 1) * 2048, discData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path iso = scratch.path() / "cut.iso";
        cut(c.whole, iso, c.bytes);
        const std::vector<std::string> lines = checkReport(*DiscImage::open(iso));
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expected), lines.end())
            << ::testing::PrintToString(lines);
        for (const std::string& line : lines)
            EXPECT_NE(line.find(reason), std::string::npos) << line;
    }
}

} // namespace
} // namespace quendra::test
