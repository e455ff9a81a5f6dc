/*
 * Checks how mount points are read from a mount table and which one is taken as the cover disc.
 * The first test passes table text straight to mountPoints. The second builds temporary folders
 * and a table file and points QUENDRA_MOUNTS at that file. It then rewrites the table between
 * calls to mountedCoverDisc, so each call must see the table as it stands at that moment.
 */
#include "platform/disc/MountedDisc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quendra;

namespace {

// Blank lines and one-field lines give no point, and the octal escapes decode to a space, a
// backslash and a tab, as the expected paths show.
TEST(MountPoints, SecondFieldOfEveryLineWithItsEscapesDecoded) {
    const auto points = mountPoints("proc /proc proc rw 0 0\n"
                                    "/dev/sr0 /media/u/GAME\\040VOLT\\13437 iso9660 ro 0 0\n"
                                    "\n"
                                    "broken\n"
                                    "/dev/loop1 /mnt/a\\011b udf ro 0 0\n");
    const std::vector<fs::path> expected = {"/proc", "/media/u/GAME VOLT\\37", "/mnt/a\tb"};
    EXPECT_EQ(points, expected);
}

// The cover disc is the mount point holding the disc data (in any letter
// case) that the table lists last: the one mounted most recently.
TEST(MountedCoverDisc, TheLastMountHoldingTheDiscData) {
    const fs::path top =
        fs::temp_directory_path() / ("quendra-mounts-" + std::to_string(::getpid()));
    fs::remove_all(top);
    for (const char* disc : {"old disc/engine/data", "new/ENGINE/DATA", "plain"})
        fs::create_directories(top / disc);
    std::ofstream(top / "old disc/engine/data/discdata.qdx") << "*Spritecount\r\n";
    std::ofstream(top / "new/ENGINE/DATA/DISCDATA.QDX") << "*Spritecount\r\n";
    const fs::path table = top / "mounts";
    ::setenv("QUENDRA_MOUNTS", table.c_str(), 1);

    auto write = [&](const std::vector<std::string>& points) {
        std::ofstream out(table);
        for (const std::string& point : points)
            out << "/dev/sr0 " << point << " iso9660 ro 0 0\n";
    };
    // The space is written as its table escape so the line keeps its fields apart; the expected
    // result then carries a real space.
    const std::string oldDisc = (top / "old\\040disc").string();
    write({oldDisc, (top / "new").string(), (top / "plain").string()});
    EXPECT_EQ(mountedCoverDisc(), top / "new");
    write({(top / "new").string(), oldDisc, (top / "plain").string()});
    EXPECT_EQ(mountedCoverDisc(), top / "old disc");
    // Neither listed folder holds the data file, so no disc is found.
    write({(top / "plain").string(), (top / "absent").string()});
    EXPECT_EQ(mountedCoverDisc(), std::nullopt);
    ::unsetenv("QUENDRA_MOUNTS");
    fs::remove_all(top);
}

} // namespace
