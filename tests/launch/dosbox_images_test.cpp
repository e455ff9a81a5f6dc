#include "launch/DosBoxImages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace quendra;

namespace {

// The cue sheets Debian's DOSBox mounts as they are, and those it refuses,
// beside the files /discs holds.
TEST(DosBoxImages, CueSheetsMountAsDosBoxsCueReaderTakesThem) {
    const std::set<fs::path> files = {"/discs/disc.bin", "/discs/Track 02.bin", "/rips/other.bin"};
    const auto exists = [&](const fs::path& file) { return files.count(file) > 0; };
    const auto sheet = [](const std::string& file, const std::string& mode) {
        return "FILE \"" + file + "\" BINARY\r\n  TRACK 01 " + mode +
               "\r\n    INDEX 01 00:00:00\r\n";
    };
    struct Case {
        std::string sheet;
        bool mounts;
    };
    const Case cases[] = {
        {sheet("disc.bin", "MODE1/2048"), true},
        {sheet("disc.bin", "MODE1/2352"), true},
        {sheet("disc.bin", "MODE2/2336"), true},
        {sheet("disc.bin", "MODE2/2352"), true},
        {sheet("disc.bin", "mode1/2352"), true},
        {sheet("disc.bin", "MODE2/2048"), false},
        {sheet("disc.bin", "MODE2/2324"), false},
        {sheet("disc.bin", "CDG"), false},
        {sheet("disc.bin", "CDI/2352"), false},
        {sheet("disc.bin", "MODE1/2352") + "FILE \"Track 02.bin\" BINARY\n  TRACK 02 AUDIO\n",
         true},
        {sheet("disc.bin", "MODE1/2352") + "FILE \"Track 02.bin\" BINARY\n  TRACK 02 CDG\n", false},
        {"FILE disc.bin BINARY\n  TRACK 01 MODE1/2352\n", true},
        // As written: an absolute path that exists.
        {sheet("/rips/other.bin", "MODE1/2352"), true},
        {sheet("/rips/gone.bin", "MODE1/2352"), false},
        // A Windows path, which only our reader resolves by its last name.
        {sheet("D:\\RIPS\\disc.bin", "MODE1/2352"), false},
        {sheet("missing.bin", "MODE1/2352"), false},
        {"", false},
        {"REM nothing\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        EXPECT_EQ(dosBoxMountsCueSheet(c.sheet, "/discs", exists), c.mounts);
    }
}

} // namespace
