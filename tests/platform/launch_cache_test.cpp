#include "discimage/DiscImage.h"
#include "platform/LaunchTestImages.h"
#include "platform/launch/LaunchCache.h"

#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quendra;
using namespace quendra::test_images;

namespace {

TEST(LaunchCache, NativeProgramsBringTheirTopLevelFolderDocumentsComeAlone) {
    struct Case {
        DiscEntry entry;
        std::string head;
        std::string unit;
    };
    const Case cases[] = {
        // Windows and DOS programs get the whole disc, never a unit; judged
        // by their first bytes, not their names, they are no native programs.
        {{"SETUP.EXE", "COURIER/SETUP.EXE", false, 9}, "MZ", "COURIER/SETUP.EXE"},
        {{"Setup.Msi", "Courier/Disk1/Setup.Msi", false, 9}, "", "Courier/Disk1/Setup.Msi"},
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

TEST(LaunchCache, TheCacheLivesInTheUsersCacheFolder) {
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    const std::string saved = savedCache ? savedCache : "";
    ::setenv("XDG_CACHE_HOME", "/x/cache", 1);
    EXPECT_EQ(launchCacheBase(), "/x/cache/quendra");
    ::setenv("XDG_CACHE_HOME", "relative", 1);
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(launchCacheBase(), "/home/u/.cache/quendra");
    if (savedCache)
        ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
}

// Each unit of a disc, and the whole disc, has a folder of its own.
TEST(LaunchCache, EachUnitHasAFolderOfItsOwn) {
    const fs::path disc = "/c/quendra/V-0123";
    std::set<fs::path> folders;
    for (const char* unit : {"", "COURIER", "courier", "A/B", "A_B", "B", "READMES/B"}) {
        const fs::path folder = unitFolder(disc, unit);
        EXPECT_EQ(folder.parent_path(), disc) << unit;
        EXPECT_EQ(unitDiscRoot(disc, unit), folder / "files");
        EXPECT_TRUE(folders.insert(folder).second) << unit << " shares " << folder;
    }
    EXPECT_EQ(unitFolder(disc, kWholeDisc), disc / "whole-disc");
}

// The folder is named by what the image is: identifiers that look alike, or
// none, never share one, and an image of other files gets another.
TEST(LaunchCache, ADiscsFolderIsNamedByTheImageItself) {
    const fs::path top =
        fs::temp_directory_path() / ("quendra-cachename-" + std::to_string(::getpid()));
    fs::remove_all(top);
    writeFile(top / "disc/SETUP.EXE", "MZ first");
    writeFile(top / "other/SETUP.EXE", "MZ other, longer");
    struct Case {
        std::string folder;
        std::string identifier;
        std::string readable;
    };
    const Case cases[] = {
        {"disc", "GAMEVOLT 37", "GAMEVOLT_37"},  {"disc", "GAMEVOLT_37", "GAMEVOLT_37"},
        {"disc", "GAMEVOLT/37", "GAMEVOLT_37"},  {"disc", "", "disc"},
        {"other", "GAMEVOLT 37", "GAMEVOLT_37"},
    };
    std::set<fs::path> folders;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const fs::path iso = top / (std::to_string(i) + ".iso");
        makeIso(top / c.folder, iso, c.identifier);
        const auto image = DiscImage::open(iso);
        ASSERT_EQ(image->volumeIdentifier(), c.identifier);
        const std::string digest = imageDigest(*image);
        EXPECT_EQ(digest.size(), 64u);
        EXPECT_EQ(digest, imageDigest(*DiscImage::open(iso))) << "the digest is not stable";
        const fs::path folder = discCacheFolder("/c", c.identifier, digest);
        EXPECT_EQ(folder.filename().string(), c.readable + "-" + digest.substr(0, 32));
        EXPECT_TRUE(folders.insert(folder).second) << c.identifier << " shares " << folder;
    }
    fs::remove_all(top);
}

} // namespace
