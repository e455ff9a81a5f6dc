/*
 * These tests cover FolderDisc, a view of a local folder built over DiscPaths. Its find reports
 * whether an entry exists, whether it is a folder, its path on the disc, its size and an
 * outsideDisc mark. Its listFolder, readFile and readStart read through the same resolution. A
 * name whose resolved target leaves the disc, by a link, "..", an absolute path or a drive's own
 * link, is still found, but every read of it throws an Error with a fixed message. Each test gets
 * a fresh temporary folder holding the disc, plus an outside.txt beside it to escape to.
 */
#include "common/Error.h"
#include "common/FolderDisc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace quendra {
namespace {

class FolderDiscTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quendra-folder-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer in place. The ASSERT stops the test before
        // anything is written when no folder could be made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        top_ = pattern;
        write("disc/engine/data/discdata.qdx", "data");
        write("disc/engine/images/Panels.dxg", "panels!");
        write("disc/README.TXT", "readme");
        write("outside.txt", "not on the disc");
    }
    void TearDown() override { fs::remove_all(top_); }

    void write(const std::string& relative, const std::string& bytes) {
        fs::create_directories((top_ / relative).parent_path());
        std::ofstream(top_ / relative, std::ios::binary) << bytes;
    }

    fs::path top_;
};

// Found paths are relative to the disc and keep the case stored on disk. The one entry outside the
// disc is given as an absolute path instead.
TEST_F(FolderDiscTest, FindsFilesAndFoldersAsTheResolverDoes) {
    const FolderDisc disc(DiscPaths(top_ / "disc"));
    struct Case {
        const char* spelled;
        bool found;
        bool folder;
        std::string path;
        uint64_t size;
        bool outsideDisc = false;
    };
    const Case cases[] = {
        {"ENGINE\\IMAGES\\PANELS.DXG", true, false, "engine/images/Panels.dxg", 7},
        {"engine/data", true, true, "engine/data", 0},
        {"", true, true, "", 0},
        {".", true, true, "", 0},
        {"readme.txt", true, false, "README.TXT", 6},
        {"engine\\nothing", false, false, "", 0},
        {"..\\outside.txt", true, false, (top_ / "outside.txt").string(), 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spelled);
        const auto entry = disc.find(c.spelled);
        ASSERT_EQ(entry.has_value(), c.found);
        if (!entry)
            continue;
        EXPECT_EQ(entry->folder, c.folder);
        EXPECT_EQ(entry->path, c.path);
        EXPECT_EQ(entry->size, c.size);
        EXPECT_EQ(entry->outsideDisc, c.outsideDisc);
        // fileSize is empty for folders and carries the size for files, including the one outside
        // the disc.
        EXPECT_EQ(disc.fileSize(c.spelled), c.folder ? std::nullopt : std::optional(c.size));
    }
    EXPECT_EQ(disc.localFolder(), top_ / "disc");
}

TEST_F(FolderDiscTest, ListsAndReads) {
    const FolderDisc disc(DiscPaths(top_ / "disc"));
    std::vector<std::string> names;
    for (const DiscEntry& entry : disc.listFolder(""))
        names.push_back(entry.name + (entry.folder ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"README.TXT", "engine/"}));
    EXPECT_EQ(disc.readFile("Engine\\Data\\DiscData.qdx"), "data");
    // readStart returns at most the count asked for: 4 gives "read", and 100 gives all of "readme"
    // without an error.
    EXPECT_EQ(disc.readStart("readme.txt", 4), "read");
    EXPECT_EQ(disc.readStart("readme.txt", 100), "readme");
    // Reading a folder fails with the same message as reading a missing file.
    for (const char* spelled : {"engine\\missing.dxg", "engine"}) {
        try {
            disc.readFile(spelled);
            ADD_FAILURE() << spelled;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), std::string("Cannot open file ") + spelled);
        }
        EXPECT_THROW(disc.readStart(spelled, 4), Error) << spelled;
    }
    try {
        // Listing a file fails with the same "Cannot open file" message.
        disc.listFolder("readme.txt");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Cannot open file readme.txt");
    }
}

// A disc comes from anywhere: a name that leads out of it, through a link, a
// linked folder, ".." or an absolute path, is found but never read; a link
// that stays on the disc reads as its target. The drive map's drives are the
// user's own and read as discs of their own.
TEST_F(FolderDiscTest, ReadsNothingOutsideTheDiscLinksIncluded) {
    write("outside/secret.txt", "secret");
    write("drive_c/tools/notes.txt", "notes");
    const fs::path disc = top_ / "disc";
    // These links stay on the disc and read as their targets. up.txt climbs out of engine but
    // lands back on the disc root.
    fs::create_symlink("README.TXT", disc / "alias.txt");
    fs::create_symlink("../README.TXT", disc / "engine/up.txt");
    fs::create_symlink("engine", disc / "linked");
    // These leave the disc through a relative link, an absolute link and a linked folder.
    fs::create_symlink("../outside.txt", disc / "escape.txt");
    fs::create_symlink(top_ / "outside/secret.txt", disc / "absolute.txt");
    fs::create_symlink("../outside", disc / "away");
    // A drive map root is a disc of its own, so a link that climbs out of drive_c is refused too.
    fs::create_symlink("../../outside.txt", top_ / "drive_c/tools/escape.txt");
    fs::create_symlink(top_ / "disc", top_ / "linked-disc");
    ::setenv("QUENDRA_DRIVE_C", (top_ / "drive_c").c_str(), 1);

    const std::string refused = ", which lies outside the disc; refused";
    struct Case {
        std::string spelled;
        std::string readsAs; // the bytes, or the error's message
    };
    const Case cases[] = {
        {"alias.txt", "readme"},
        {"ENGINE\\UP.TXT", "readme"},
        {"linked\\data\\discdata.qdx", "data"},
        {(disc / "README.TXT").string(), "readme"},
        {"c:\\tools\\notes.txt", "notes"},
        {"escape.txt", "The disc names \"escape.txt\"" + refused},
        {"absolute.txt", "The disc names \"absolute.txt\"" + refused},
        {"away\\secret.txt", "The disc names \"away\\secret.txt\"" + refused},
        {"engine\\..\\..\\outside.txt", "The disc names \"engine\\..\\..\\outside.txt\"" + refused},
        {(top_ / "outside.txt").string(),
         "The disc names \"" + (top_ / "outside.txt").string() + "\"" + refused},
        {"c:\\tools\\escape.txt", "The disc names \"c:\\tools\\escape.txt\"" + refused},
        {"c:\\..\\outside.txt", "The disc names \"c:\\..\\outside.txt\"" + refused},
    };
    for (const fs::path& root : {disc, top_ / "linked-disc"}) {
        const FolderDisc folder{DiscPaths(root)};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.spelled + " on " + root.string());
            // The expected outside mark comes from the message suffix, so a single table drives
            // both the find and the read expectations.
            const bool outside = c.readsAs.ends_with(refused);
            const auto entry = folder.find(c.spelled);
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->outsideDisc, outside);
            std::string read, start;
            try {
                read = folder.readFile(c.spelled);
            } catch (const Error& e) {
                read = e.message();
            }
            try {
                // At 100 bytes, readStart asks for more than any file holds, so it must return the
                // same text or refusal as readFile.
                start = folder.readStart(c.spelled, 100);
            } catch (const Error& e) {
                start = e.message();
            }
            EXPECT_EQ(read, c.readsAs);
            EXPECT_EQ(start, c.readsAs);
        }
        try {
            folder.listFolder("away");
            ADD_FAILURE() << "a linked folder off the disc was listed";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "The disc names \"away\"" + refused);
        }
        std::vector<std::string> marked;
        for (const DiscEntry& entry : folder.listFolder(""))
            if (entry.outsideDisc)
                marked.push_back(entry.name);
        // Only links whose targets leave the disc are marked. alias.txt and linked stay unmarked.
        EXPECT_EQ(marked, (std::vector<std::string>{"absolute.txt", "away", "escape.txt"}));
    }
    ::unsetenv("QUENDRA_DRIVE_C");
}

} // namespace
} // namespace quendra
