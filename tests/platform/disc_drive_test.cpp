#include "platform/disc/MountedDisc.h"
#include "platform/launch/DiscDrive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quendra;

namespace {

std::string fileText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Scratch {
    Scratch() {
        fs::create_directories(disc / "COURIER");
        std::ofstream(disc / "COURIER/SETUP.EXE") << "MZ setup";
        std::ofstream(disc / "readme.txt") << "read me";
        std::ofstream(disc / "run.sh") << "#!/bin/sh\n";
        ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    }
    ~Scratch() {
        ::unsetenv("XDG_CACHE_HOME");
        ::unsetenv("QUENDRA_MOUNTS");
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (!entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    fs::path root = fs::temp_directory_path() / ("quendra-drive-" + std::to_string(::getpid()));
    fs::path disc = root / "Game Volt 37";
};

TEST(DiscDrive, AFolderDiscGetsAStandInRootOfLinksAndItsLabel) {
    Scratch s;
    const fs::path drive = folderDiscDrive(s.disc, {"GAMEVOLT37", 0x0badf00d});
    EXPECT_TRUE(isOwnDriveFolder(drive));
    EXPECT_FALSE(isOwnDriveFolder(s.disc));
    EXPECT_EQ(drive.parent_path(), discDrivesFolder());
    EXPECT_EQ(fs::read_symlink(drive / "COURIER"), fs::canonical(s.disc) / "COURIER");
    EXPECT_EQ(fileText(drive / "COURIER/SETUP.EXE"), "MZ setup");
    EXPECT_EQ(fileText(drive / ".windows-label"), "GAMEVOLT37\n");
    EXPECT_EQ(fileText(drive / ".windows-serial"), "0BADF00D\n");

    // The disc changed: the stand-in follows, at the same place.
    fs::remove(s.disc / "readme.txt");
    std::ofstream(s.disc / "new.txt") << "new";
    EXPECT_EQ(folderDiscDrive(s.disc, {"GAMEVOLT37", 0x0badf00d}), drive);
    EXPECT_FALSE(fs::is_symlink(drive / "readme.txt"));
    EXPECT_EQ(fileText(drive / "new.txt"), "new");
}

TEST(DiscDrive, AFolderIsLabelledByWhatIsMountedThereElseByItsName) {
    Scratch s;
    EXPECT_EQ(folderDiscLabel(s.disc).label, "Game Volt 37");
    EXPECT_EQ(folderDiscLabel(s.disc).serial, serialOfLabel("Game Volt 37"));

    const std::string table = "/dev/sr0 /media/cd\\040rom iso9660 ro 0 0\n"
                              "/dev/sr1 /media/cd\\040rom iso9660 ro 0 0\n";
    EXPECT_EQ(mountSource(table, "/media/cd rom"), "/dev/sr1") << "the last mount hides the first";
    EXPECT_EQ(mountSource(table, "/media"), std::nullopt);
    // A device without a label in /dev/disk/by-label: the mount point's name.
    const fs::path mounts = s.root / "mounts";
    std::ofstream(mounts) << "/dev/null " << fs::canonical(s.disc).string() << " iso9660 ro 0 0\n";
    ::setenv("QUENDRA_MOUNTS", mounts.c_str(), 1);
    EXPECT_EQ(folderDiscLabel(s.disc).label, "Game Volt 37");
}

// An image's drive is a stand-in root too, over the launch cache's read-only
// copy of the whole disc, named as the disc's folder in the cache is (by the
// image's digest); the copy itself is never written to.
TEST(DiscDrive, AnImagesCopyGetsAStandInRootNamedAsItsDiscFolder) {
    Scratch s;
    const fs::path copy = s.disc;
    for (const fs::path& folder : {copy / "COURIER", copy})
        fs::permissions(folder, fs::perms(0555), fs::perm_options::replace);
    const fs::path discFolder = s.root / "cache/quendra/GAMEVOLT37-0123abcd";
    const fs::path drive = imageDiscDrive(copy, discFolder, {"GAMEVOLT37", 0x0badf00d});
    EXPECT_EQ(drive, discDrivesFolder() / "GAMEVOLT37-0123abcd");
    EXPECT_TRUE(isOwnDriveFolder(drive));
    EXPECT_EQ(fs::read_symlink(drive / "COURIER"), copy / "COURIER");
    EXPECT_EQ(fileText(drive / "COURIER/SETUP.EXE"), "MZ setup");
    EXPECT_EQ(fileText(drive / ".windows-label"), "GAMEVOLT37\n");
    EXPECT_EQ(fileText(drive / ".windows-serial"), "0BADF00D\n");
    EXPECT_FALSE(fs::exists(copy / ".windows-label"));
    EXPECT_EQ(fs::symlink_status(drive).permissions(), fs::perms(0555)) << "read-only, as a CD";

    // Readied again with another serial: the read-only stand-in is brought up
    // to date in place.
    EXPECT_EQ(imageDiscDrive(copy, discFolder, {"GAMEVOLT37", 0x12345678}), drive);
    EXPECT_EQ(fileText(drive / ".windows-serial"), "12345678\n");
    EXPECT_EQ(fs::symlink_status(drive).permissions(), fs::perms(0555));
}

} // namespace
