// A title whose readme has an accented name, spelled in the disc data in
// Windows-1252 as the disc's makers' editor wrote it, is found on the folder
// (UTF-8 or Latin-1 names) and on Joliet and Rock Ridge images of it, and
// `quendra check` prints what it finds as UTF-8.

#include "ImageFixture.h"

#include "CheckReport.h"

namespace quendra::test {
namespace {

const std::string kSpelled = "READMES\\CAF\xC9.RTF";

// The demo disc with the first title's readme named `readme` in the disc
// data.
void makeDisc(const fs::path& disc, const std::string& readme) {
    demodisc::makeDemoDisc(disc);
    const fs::path data = disc / "engine" / "data" / "discdata.qdx";
    std::string bytes = fileBytes(data);
    const std::string before = "READMES\\COURIER.RTF";
    const size_t at = bytes.find(before);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, before.size(), readme);
    writeFile(data, bytes);
}

TEST(AccentedNames, FoundOnTheFolderAndOnJolietAndRockRidgeImages) {
    ScratchFolder scratch;
    const fs::path disc = scratch.path() / "disc";
    makeDisc(disc, kSpelled);
    fs::rename(disc / "READMES" / "COURIER.RTF", disc / "READMES" / "Caf\xC3\xA9.rtf");
    // The same disc as an old mount wrote it: its names in Latin-1.
    const fs::path latin1 = scratch.path() / "latin1";
    fs::copy(disc, latin1, fs::copy_options::recursive);
    fs::rename(latin1 / "READMES" / "Caf\xC3\xA9.rtf", latin1 / "READMES" / "caf\xE9.RTF");

    for (const fs::path& folder : {disc, latin1}) {
        SCOPED_TRACE(folder.filename().string());
        const FolderDisc source{DiscPaths(folder)};
        EXPECT_TRUE(source.find(kSpelled));
        EXPECT_EQ(checkReport(source), std::vector<std::string>{});
    }
    struct Writer {
        const char* image;
        bool genisoimage;
        const char* options;
    };
    for (const Writer& w : {Writer{"genisoimage-joliet.iso", true, "-J"},
                            Writer{"genisoimage-rockridge.iso", true, "-R"},
                            Writer{"xorriso-joliet.iso", false, "--norock -J"},
                            Writer{"xorriso-rockridge.iso", false, "-R"}}) {
        SCOPED_TRACE(w.image);
        const fs::path iso = scratch.path() / w.image;
        const std::string options = std::string("-input-charset UTF-8 ") + w.options;
        if (w.genisoimage)
            makeGenisoimage(disc, iso, options);
        else
            makeIso(disc, iso, options);
        const auto image = DiscImage::open(iso);
        const auto found = image->find(kSpelled);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->path, "READMES/Caf\xC3\xA9.rtf");
        EXPECT_EQ(image->readFile(kSpelled), fileBytes(disc / "READMES" / "Caf\xC3\xA9.rtf"));
        EXPECT_EQ(checkReport(*image), std::vector<std::string>{});
    }
}

TEST(AccentedNames, CheckWritesAMissingNameAsUtf8) {
    ScratchFolder scratch;
    const fs::path disc = scratch.path() / "disc";
    makeDisc(disc, "READMES\\NA\xCFVE.RTF");
    const std::vector<std::string> lines = checkReport(FolderDisc(DiscPaths(disc)));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("READMES\\NA\xC3\x8FVE.RTF"), std::string::npos) << lines[0];
    EXPECT_TRUE(utf8Characters(lines[0])) << lines[0];
}

} // namespace
} // namespace quendra::test
