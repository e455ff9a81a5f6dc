/*
 * These tests cover DiscPaths, which maps names spelled as the disc data spells them (backslashes,
 * any letter case, Windows-1252 accents, drive letters) onto files in a real folder, along with
 * writeDiscFileSafely and liesWithin, the check that keeps a name on its disc. Each fixture test
 * gets its own folder, named after the process id and the test, so parallel runs and tests do not
 * share files. Drive letters are read from QUENDRA_DRIVE_ environment variables and HOME. Those
 * are process-wide, so the drive test sets and unsets them around its own checks.
 */
#include "common/DiscFiles.h"
#include "common/DiscPaths.h"
#include "common/Error.h"
#include "common/FolderDisc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quendra;

namespace {

class DiscPathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("quendra-paths-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left behind by an earlier run that stopped early would add entries, and the
        // SafeWrite test counts exactly four at the root.
        fs::remove_all(root);
        fs::create_directories(root / "ENGINE" / "Images");
        fs::create_directories(root / "engine2");
        touch(root / "ENGINE" / "Images" / "Panels.DXG", "panels");
        touch(root / "ENGINE" / "loading.html", "page");
        // Two names that differ only in case need a case-sensitive file system. They give the
        // cases where the exact name wins and where several case matches exist, in which
        // Readme.TXT sorts before readme.txt because 'R' (0x52) comes before 'r' (0x72).
        touch(root / "Readme.TXT", "upper");
        touch(root / "readme.txt", "lower");
    }
    void TearDown() override { fs::remove_all(root); }

    static void touch(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }

    fs::path root;
};

// Either separator works, doubled separators and "." components are skipped, and each component is
// matched on its own, so a missing file or a missing folder both give nothing.
TEST_F(DiscPathsTest, ResolvesWindowsSpellingsWithoutRegardToCase) {
    DiscPaths paths(root);
    struct Case {
        const char* spelled;
        fs::path expected;
    } cases[] = {
        {"engine\\images\\panels.dxg", root / "ENGINE/Images/Panels.DXG"},
        {"ENGINE/IMAGES/PANELS.DXG", root / "ENGINE/Images/Panels.DXG"},
        {"engine\\\\images\\.\\panels.dxg", root / "ENGINE/Images/Panels.DXG"},
        {"engine\\Loading.html", root / "ENGINE/loading.html"},
        {"readme.txt", root / "readme.txt"}, // the exact name wins over a case match
        {"Readme.TXT", root / "Readme.TXT"},
        {"README.TXT", root / "Readme.TXT"}, // several case matches: the first in sorted order
    };
    for (const auto& c : cases) {
        auto resolved = paths.resolveExisting(c.spelled);
        ASSERT_TRUE(resolved) << c.spelled;
        EXPECT_EQ(*resolved, c.expected) << c.spelled;
    }
    EXPECT_FALSE(paths.resolveExisting("engine\\missing.html"));
    EXPECT_FALSE(paths.resolveExisting("nofolder\\panels.dxg"));
    // An empty spelling resolves to nothing here, although FolderDisc::find treats it as the disc
    // root.
    EXPECT_FALSE(paths.resolveExisting(""));
}

// The disc data spells names in Windows-1252; a folder holds them in UTF-8,
// or in Latin-1 where an old mount wrote them so.
TEST_F(DiscPathsTest, AccentedNamesMatchWhateverCharacterSetTheFolderUses) {
    // The folder holds this name in UTF-8, while the lookup below spells it in Windows-1252 upper
    // case, with 0xC9 for É.
    fs::create_directories(root / "Caf\xC3\xA9s");
    touch(root / "Caf\xC3\xA9s" / "R\xC3\xA9sum\xC3\xA9.txt", "utf-8");
    // The byte 0xEF here is Latin-1 ï, as an old mount would write it. The lookup spells it 0xCF,
    // its upper-case form.
    touch(root / "na\xEFve.txt", "latin-1");
    DiscPaths paths(root);
    const auto utf8 = paths.resolveExisting("CAF\xC9S\\R\xC9SUM\xC9.TXT");
    ASSERT_TRUE(utf8);
    EXPECT_EQ(*utf8, root / "Caf\xC3\xA9s" / "R\xC3\xA9sum\xC3\xA9.txt");
    const auto latin1 = paths.resolveExisting("NA\xCFVE.TXT");
    ASSERT_TRUE(latin1);
    EXPECT_EQ(*latin1, root / "na\xEFve.txt");
    // An accent is never dropped, so an unaccented spelling does not find the accented name.
    EXPECT_FALSE(paths.resolveExisting("CAFES\\RESUME.TXT"));
}

TEST_F(DiscPathsTest, CurrentDirectoryTextEndsInSlashAndJoinsToValidPaths) {
    // The root is given with a trailing slash. The text keeps exactly one slash, so appending a
    // relative Windows spelling yields an absolute spelling that resolveExisting accepts.
    DiscPaths paths(root.string() + "/");
    std::string text = paths.currentDirectoryText();
    EXPECT_EQ(text, root.string() + "/");
    auto joined = paths.resolveExisting(text + "engine\\loading.html");
    ASSERT_TRUE(joined);
    EXPECT_EQ(*joined, root / "ENGINE/loading.html");
}

TEST_F(DiscPathsTest, DriveLettersGoThroughTheDriveMap) {
    fs::create_directories(root / "drive_c");
    touch(root / "drive_c" / "EditorStation.txt", "");
    ::setenv("QUENDRA_DRIVE_C", (root / "drive_c").c_str(), 1);
    DiscPaths paths(root);
    EXPECT_TRUE(paths.exists("c:/editorstation.txt"));
    EXPECT_TRUE(paths.exists("C:\\EDITORSTATION.TXT"));
    ::unsetenv("QUENDRA_DRIVE_Q");
    EXPECT_FALSE(paths.exists("q:/editorstation.txt"));
    ::unsetenv("QUENDRA_DRIVE_C");
    ::setenv("HOME", root.c_str(), 1);
    EXPECT_EQ(DiscPaths::driveRoot('c'), root / ".local/share/quendra/drive_c");
}

TEST_F(DiscPathsTest, WritePathsMatchExistingFoldersAndFiles) {
    DiscPaths paths(root);
    // An existing file is matched without regard to case, so writing replaces Panels.DXG rather
    // than creating a second spelling beside it.
    EXPECT_EQ(paths.resolveForWrite("engine\\images\\PANELS.dxg"),
              root / "ENGINE/Images/Panels.DXG");
    // A new file keeps its spelled name, but only inside a folder that already exists; a missing
    // folder gives no path.
    EXPECT_EQ(paths.resolveForWrite("engine\\images\\new.dxg"), root / "ENGINE/Images/new.dxg");
    EXPECT_FALSE(paths.resolveForWrite("nofolder\\new.dxg"));
}

TEST_F(DiscPathsTest, SafeWriteReplacesWholeFileAndFailsWithTheSystemText) {
    DiscPaths paths(root);
    // The exact name readme.txt is replaced, and Readme.TXT is left untouched.
    writeDiscFileSafely(paths, "readme.txt", "replaced");
    EXPECT_EQ(FolderDisc(paths).readFile("README.txt"), "upper"); // Readme.TXT sorts first
    EXPECT_EQ(FolderDisc(paths).readFile("readme.txt"), "replaced");
    // The four entries are ENGINE, engine2, Readme.TXT and readme.txt. A fifth would be a
    // temporary file the safe write left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 4)
        << "no temporary file is left behind";

    try {
        writeDiscFileSafely(paths, "nofolder\\x.qdx", "x");
        FAIL();
    } catch (const Error& e) {
        // The message repeats the spelling exactly as given, backslash included.
        EXPECT_EQ(e.message(), "Cannot create file nofolder\\x.qdx");
    }
    try {
        FolderDisc(paths).readFile("engine\\none.qdx");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Cannot open file engine\\none.qdx");
    }
}

// The files a folder disc may name: those of the disc once every link and
// ".." is resolved, also when the disc root is itself reached through a link.
TEST(LiesWithin, OnlyTheDiscsOwnFilesAfterLinksAndDotDotAreResolved) {
    const fs::path top =
        fs::temp_directory_path() / ("quendra-discfile-" + std::to_string(::getpid()));
    fs::remove_all(top);
    fs::create_directories(top / "disc/engine");
    fs::create_directories(top / "disc2");
    fs::create_directories(top / "outside");
    std::ofstream(top / "disc/engine/page.html") << "page";
    std::ofstream(top / "outside/secret.txt") << "secret";
    std::ofstream(top / "disc2/x.txt") << "x";
    // This relative link climbs out of disc into outside. The sibling link in.html below points to
    // page.html and stays within the disc.
    fs::create_symlink("../../outside/secret.txt", top / "disc/engine/out.txt");
    fs::create_symlink("page.html", top / "disc/engine/in.html");
    fs::create_symlink(top / "disc", top / "linked-disc");

    struct Case {
        fs::path file;
        bool allowed;
    };
    const Case cases[] = {
        {top / "disc/engine/page.html", true},
        {top / "disc/engine/missing.png", true},
        {top / "disc", true},
        {top / "disc/engine/in.html", true},
        {top / "linked-disc/engine/page.html", true},
        {top / "disc/engine/out.txt", false},
        {top / "disc/../outside/secret.txt", false},
        {top / "disc/engine/../../outside/secret.txt", false},
        {top / "disc2/x.txt", false},
        {top / "outside/secret.txt", false},
        {"/etc/passwd", false},
    };
    // Each case is checked against the disc and against a link to it, so the root is compared only
    // after its own links are resolved.
    for (const fs::path& disc : {top / "disc", top / "linked-disc"})
        for (const Case& c : cases)
            EXPECT_EQ(liesWithin(c.file, disc), c.allowed) << c.file << " on " << disc;
    fs::remove_all(top);
}

} // namespace
