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

TEST_F(FolderDiscTest, FindsFilesAndFoldersAsTheResolverDoes) {
    const FolderDisc disc(DiscPaths(top_ / "disc"));
    struct Case {
        const char* spelled;
        bool found;
        bool folder;
        std::string path;
        uint64_t size;
    };
    const Case cases[] = {
        {"ENGINE\\IMAGES\\PANELS.DXG", true, false, "engine/images/Panels.dxg", 7},
        {"engine/data", true, true, "engine/data", 0},
        {"", true, true, "", 0},
        {".", true, true, "", 0},
        {"readme.txt", true, false, "README.TXT", 6},
        {"engine\\nothing", false, false, "", 0},
        {"..\\outside.txt", true, false, (top_ / "outside.txt").string(), 15},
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
    EXPECT_EQ(disc.readStart("readme.txt", 4), "read");
    EXPECT_EQ(disc.readStart("readme.txt", 100), "readme");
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
        disc.listFolder("readme.txt");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Cannot open file readme.txt");
    }
}

} // namespace
} // namespace quendra
