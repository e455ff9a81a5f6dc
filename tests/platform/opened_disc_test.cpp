/*
 * Checks that openDiscToStart turns each unusable location into an Error with a single-line
 * message, and that it opens a good folder and a good image. It builds a scratch tree of folders,
 * text files and ISO images made with the external xorriso tool. It tries each bad location in
 * turn before the good ones.
 */
#include "common/Error.h"
#include "platform/disc/OpenedDisc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quendra;

namespace {

// Every disc a person may name that cannot start gives one line naming it as
// given and saying why; nothing crashes.
TEST(OpenDiscToStart, RefusesWhatCannotStartWithOneLine) {
    const fs::path top =
        fs::temp_directory_path() / ("quendra-opened-" + std::to_string(::getpid()));
    fs::remove_all(top);
    fs::create_directories(top / "disc/engine/data");
    fs::create_directories(top / "nodata/engine");
    std::ofstream(top / "disc/engine/data/discdata.qdx") << "*Spritecount\r\n2\r\n";
    std::ofstream(top / "nodata/engine/x.txt") << "x";
    std::ofstream(top / "notes.iso") << "these are notes, not a disc";
    std::ofstream(top / "lost.cue") << "FILE \"lost.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n"
                                    << "    INDEX 01 00:00:00\r\n";
    // Needs xorriso on the path; the ASSERT inside the lambda ends only the lambda, so a failed
    // build is reported but the test goes on.
    auto iso = [&](const std::string& folder, const std::string& image) {
        const std::string command = "xorriso -abort_on FAILURE -as mkisofs -quiet -J -o '" +
                                    (top / image).string() + "' '" + (top / folder).string() +
                                    "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    };
    iso("disc", "good.iso");
    iso("nodata", "nodata.iso");
    fs::copy_file(top / "good.iso", top / "cut.iso");
    // Sixteen 2048-byte sectors hold only the ISO 9660 system area, so the cut copy ends before
    // its volume descriptors.
    fs::resize_file(top / "cut.iso", 16 * 2048);

    const std::string t = top.string();
    struct Case {
        fs::path location;
        std::string start; // the message starts so
    };
    // Each message begins with the location as given; image failures are matched only up to the
    // colon since their reasons differ.
    const Case cases[] = {
        {top / "absent.iso", t + "/absent.iso is not a disc: no such file or folder"},
        {top / "notes.iso", t + "/notes.iso is not a disc image: "},
        {top / "lost.cue", t + "/lost.cue is not a disc image: "},
        {top / "cut.iso", t + "/cut.iso is not a disc image: "},
        {top / "nodata.iso", t + "/nodata.iso is not a disc: engine/data/discdata.qdx is missing"},
        {top / "nodata", t + "/nodata is not a disc: engine/data/discdata.qdx is missing"},
    };
    for (const Case& c : cases) {
        try {
            openDiscToStart(c.location);
            ADD_FAILURE() << c.location << " was opened";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().starts_with(c.start)) << e.message();
            EXPECT_EQ(e.message().find('\n'), std::string::npos) << e.message();
        }
    }
    // A folder opens as a local folder; an image does not, and it describes itself by its path.
    EXPECT_TRUE(openDiscToStart(top / "disc")->localFolder());
    const auto image = openDiscToStart(top / "good.iso");
    EXPECT_FALSE(image->localFolder());
    EXPECT_EQ(image->description(), (top / "good.iso").string());
    fs::remove_all(top);
}

} // namespace
