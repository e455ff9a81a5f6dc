// Names on disc images: versions and trailing dots dropped from ISO 9660
// names, Joliet and Rock Ridge names kept whole, and every name found
// without regard to case exactly as on a folder disc.

#include "ImageFixture.h"

#include "common/Error.h"
#include "discimage/ImageNames.h"

namespace quendra::test {
namespace {

TEST(ImageEntryName, DropsVersionAndTrailingDotFromIsoNames) {
    struct Case {
        const char* recorded;
        bool rockRidge;
        const char* name;
    };
    const Case cases[] = {
        {"DISCDATA.QDX;1", false, "DISCDATA.QDX"},
        {"README.;1", false, "README"},
        {"README.", false, "README"},
        {"SETUP.EXE;12", false, "SETUP.EXE"},
        {"ENGINE", false, "ENGINE"},
        {"Mixed Case Joliet.txt", false, "Mixed Case Joliet.txt"},
        {"A;B", false, "A;B"},
        {"notes.txt;1", true, "notes.txt;1"},
        {"ends with dot.", true, "ends with dot."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imageEntryName(c.recorded, c.rockRidge), c.name) << c.recorded;
}

TEST(ImageEntryName, NamesThatCannotStandForAnEntry) {
    for (const char* name : {"", ".", "..", "a/b", "a\\b"})
        EXPECT_FALSE(usableEntryName(name)) << name;
    for (const char* name : {"...", ".hidden", "a b", "x;1"})
        EXPECT_TRUE(usableEntryName(name)) << name;
}

const std::string kLongName = "A long file name with spaces, far past eight and three, kept "
                              "whole by Rock Ridge and Joliet.text";

// A folder of awkward names and the images xorriso makes of it.
class ImageNames : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchFolder;
        const fs::path source = scratch_->path() / "names";
        writeFile(source / "README", "no extension");
        writeFile(source / "MixedCase.Txt", "mixed");
        writeFile(source / kLongName, "long");
        writeFile(source / "Twin.txt", "lower twin");
        writeFile(source / "TWIN.TXT", "upper twin");
        writeFile(source / "Sub" / "Deeper" / "File.Dat", "deep");
        makeIso(source, scratch_->path() / "level1.iso", "--norock -iso-level 1");
        makeIso(source, scratch_->path() / "level2.iso", "--norock -iso-level 2");
        makeIso(source, scratch_->path() / "joliet.iso", "--norock -J -joliet-long");
        makeIso(source, scratch_->path() / "rockridge.iso", "-R");
    }
    static void TearDownTestSuite() { delete scratch_; }

    static fs::path path(const char* name) { return scratch_->path() / name; }

  private:
    static inline ScratchFolder* scratch_ = nullptr;
};

TEST_F(ImageNames, JolietAndRockRidgeNamesAnswerAsTheFolder) {
    const FolderDisc folder(DiscPaths(path("names")));
    std::string lowerLong = asciiLower(kLongName);
    const std::string spellings[] = {"readme",
                                     "README",
                                     "mixedcase.txt",
                                     "MIXEDCASE.TXT",
                                     "MixedCase.Txt",
                                     kLongName,
                                     lowerLong,
                                     "twin.txt",
                                     "Twin.txt",
                                     "TWIN.TXT",
                                     "tWIN.txt",
                                     "sub\\deeper\\FILE.DAT",
                                     "SUB/Deeper/file.dat",
                                     "Sub",
                                     "missing.txt"};
    for (const char* kind : {"joliet.iso", "rockridge.iso"}) {
        const auto image = DiscImage::open(path(kind));
        for (const std::string& spelled : spellings) {
            SCOPED_TRACE(std::string(kind) + ": " + spelled);
            const auto expected = folder.find(spelled);
            const auto found = image->find(spelled);
            ASSERT_EQ(found.has_value(), expected.has_value());
            if (!found)
                continue;
            EXPECT_EQ(found->name, expected->name);
            EXPECT_EQ(found->path, expected->path);
            if (!found->folder) {
                EXPECT_EQ(image->readFile(spelled), folder.readFile(spelled));
                EXPECT_EQ(image->readStart(spelled, 3), folder.readStart(spelled, 3));
            }
        }
        std::vector<std::string> names;
        for (const DiscEntry& entry : image->listFolder(""))
            names.push_back(entry.name);
        EXPECT_EQ(names, (std::vector<std::string>{kLongName, "MixedCase.Txt", "README", "Sub",
                                                   "TWIN.TXT", "Twin.txt"}))
            << kind;
    }
}

TEST_F(ImageNames, PlainIsoNamesLoseVersionAndTrailingDot) {
    struct Case {
        const char* image;
        const char* spelled;
        const char* name;
        const char* bytes;
    };
    const Case cases[] = {
        {"level1.iso", "readme", "README", "no extension"},
        {"level1.iso", "mixedcas.txt", "MIXEDCAS.TXT", "mixed"},
        {"level1.iso", "sub\\deeper\\file.dat", "FILE.DAT", "deep"},
        {"level2.iso", "readme", "README", "no extension"},
        {"level2.iso", "MixedCase.txt", "MIXEDCASE.TXT", "mixed"},
        {"level2.iso", "Sub/Deeper/File.Dat", "FILE.DAT", "deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.image) + ": " + c.spelled);
        const auto image = DiscImage::open(path(c.image));
        const auto found = image->find(c.spelled);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->name, c.name);
        EXPECT_EQ(image->readFile(c.spelled), c.bytes);
    }
    for (const char* kind : {"level1.iso", "level2.iso"}) {
        const auto image = DiscImage::open(path(kind));
        for (const DiscEntry& entry : image->listFolder("")) {
            EXPECT_EQ(entry.name.find(';'), std::string::npos) << entry.name;
            EXPECT_NE(entry.name.back(), '.') << entry.name;
        }
    }
}

} // namespace
} // namespace quendra::test
