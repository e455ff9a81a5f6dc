#include "common/Error.h"
#include "discimage/DiscImage.h"
#include "platform/launch/LaunchCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quendra;

namespace {

TEST(LaunchCache, ProgramsBringTheirTopLevelFolderDocumentsComeAlone) {
    struct Case {
        DiscEntry entry;
        std::string head;
        std::string unit;
    };
    const Case cases[] = {
        {{"SETUP.EXE", "COURIER/SETUP.EXE", false, 9}, "MZ", "COURIER"},
        {{"Setup.Msi", "Courier/Disk1/Setup.Msi", false, 9}, "", "Courier"},
        {{"install.sh", "Exes/install.sh", false, 9}, "#!/b", "Exes"},
        {{"game", "Exes/linux/game", false, 9},
         "\x7f"
         "ELF",
         "Exes"},
        {{"SETUP.EXE", "SETUP.EXE", false, 9}, "MZ", "SETUP.EXE"},
        {{"COURIER.RTF", "READMES/COURIER.RTF", false, 9}, "{\\rt", "READMES/COURIER.RTF"},
        {{"notes.sh", "Exes/notes.sh", false, 9}, "echo", "Exes/notes.sh"},
        {{"Exes", "Exes", true, 0}, "", "Exes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launchUnit(c.entry, c.head), c.unit) << c.entry.path;
}

TEST(LaunchCache, OneFolderPerDiscUnderTheUsersCache) {
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    const std::string saved = savedCache ? savedCache : "";
    ::setenv("XDG_CACHE_HOME", "/x/cache", 1);
    EXPECT_EQ(launchCacheRoot("GAMEVOLT37", 681574400), "/x/cache/quendra/GAMEVOLT37-681574400");
    EXPECT_EQ(launchCacheRoot("../A B", 7), "/x/cache/quendra/disc.._A_B-7");
    EXPECT_EQ(launchCacheRoot("", 7), "/x/cache/quendra/disc-7");
    ::setenv("XDG_CACHE_HOME", "relative", 1);
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(launchCacheRoot("V", 1), "/home/u/.cache/quendra/V-1");
    if (savedCache)
        ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
}

class CopyFromImage : public testing::Test {
  protected:
    void SetUp() override {
        top_ = fs::temp_directory_path() / ("quendra-launchcache-" + std::to_string(::getpid()));
        fs::remove_all(top_);
        write("disc/COURIER/SETUP.EXE", "MZ setup");
        write("disc/COURIER/DATA/LEVELS.DAT", std::string(70000, 'L'));
        write("disc/COURIER/install.sh", "#!/bin/sh\necho hi\n");
        write("disc/README.TXT", "read me");
        const std::string command =
            "xorriso -abort_on FAILURE -as mkisofs -quiet -J -V COPYTEST -o '" +
            (top_ / "disc.iso").string() + "' '" + (top_ / "disc").string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        image_ = DiscImage::open(top_ / "disc.iso");
    }
    void TearDown() override { fs::remove_all(top_); }

    void write(const std::string& relative, const std::string& bytes) {
        fs::create_directories((top_ / relative).parent_path());
        std::ofstream(top_ / relative, std::ios::binary) << bytes;
    }
    std::vector<fs::path> leftovers(const fs::path& root) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(root))
            if (entry.path().filename().string().starts_with(".partial"))
                found.push_back(entry.path());
        return found;
    }

    fs::path top_;
    std::unique_ptr<DiscImage> image_;
};

TEST_F(CopyFromImage, AFolderKeepsTheDiscsLayoutAndItsProgramsRun) {
    const fs::path root = top_ / "cache";
    CopyProgress progress;
    progress.total = launchUnitSize(*image_, "COURIER");
    EXPECT_EQ(progress.total, 8u + 70000u + 18u);
    std::string failure;
    ASSERT_TRUE(copyLaunchUnit(*image_, "COURIER", root, progress, failure)) << failure;
    EXPECT_EQ(progress.done, progress.total);
    std::ifstream in(root / "COURIER/DATA/LEVELS.DAT", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(70000, 'L'));
    EXPECT_EQ(::access((root / "COURIER/install.sh").c_str(), X_OK), 0);
    EXPECT_NE(::access((root / "COURIER/SETUP.EXE").c_str(), X_OK), 0);
    EXPECT_FALSE(fs::exists(root / "README.TXT"));
    EXPECT_TRUE(leftovers(root).empty());

    CopyProgress alone;
    ASSERT_TRUE(copyLaunchUnit(*image_, "README.TXT", root, alone, failure)) << failure;
    EXPECT_TRUE(fs::is_regular_file(root / "README.TXT"));
}

// A copy that is cancelled or fails leaves nothing that could pass for a
// finished one.
TEST_F(CopyFromImage, ACancelledOrFailedCopyLeavesNothing) {
    const fs::path root = top_ / "cache";
    CopyProgress cancelled;
    cancelled.cancelled = true;
    std::string failure;
    EXPECT_FALSE(copyLaunchUnit(*image_, "COURIER", root, cancelled, failure));
    EXPECT_FALSE(fs::exists(root / "COURIER"));
    EXPECT_TRUE(leftovers(root).empty());

    CopyProgress progress;
    EXPECT_FALSE(copyLaunchUnit(*image_, "NOWHERE", root, progress, failure));
    EXPECT_EQ(failure, "Cannot open file NOWHERE");
    EXPECT_TRUE(leftovers(root).empty());
}

} // namespace
