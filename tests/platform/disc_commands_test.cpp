#include "platform/commands/DiscCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quendra;

namespace {

// `quendra titles` on folder discs whose paths hold UTF-8, a tab and a line
// break, and whose title holds control characters: the path keeps its bytes
// (only its control characters become blanks in the lines), and each title is
// one line.
TEST(TitlesCommand, PathsKeepTheirBytesAndEachTitleIsOneLine) {
    const fs::path top =
        fs::temp_directory_path() / ("quendra-titles-" + std::to_string(::getpid()));
    fs::remove_all(top);
    const std::string names[] = {"f\xc3\xbcr.iso", "a\tb\nc"};
    Options options;
    for (const std::string& name : names) {
        fs::create_directories(top / name / "engine/data");
        std::ofstream(top / name / "engine/data/discdata.qdx", std::ios::binary)
            << "*BEGIN1\r\nStar\x01"
               "Cour\x1bier \xe9\r\nr1\r\nr2\r\nr3\r\nC\\SETUP.EXE\r\n*END1\r\n";
        options.titleDiscs.push_back((top / name).string());
    }
    std::ostringstream out, err;
    EXPECT_EQ(runTitlesCommand(options, out, err), 0) << err.str();
    const std::string title = "\t1\tStar Cour ier \xc3\xa9\tC\\SETUP.EXE\t\t\n";
    EXPECT_EQ(out.str(),
              top.string() + "/f\xc3\xbcr.iso" + title + top.string() + "/a b c" + title);

    options.json = true;
    std::ostringstream json;
    EXPECT_EQ(runTitlesCommand(options, json, err), 0) << err.str();
    EXPECT_NE(json.str().find("\"disc\": \"" + top.string() + "/f\xc3\xbcr.iso\""),
              std::string::npos)
        << json.str();
    EXPECT_NE(json.str().find("\"disc\": \"" + top.string() + "/a\\tb\\nc\""), std::string::npos)
        << json.str();
    EXPECT_NE(json.str().find("\"title\": \"Star\\u0001Cour\\u001bier \xc3\xa9\""),
              std::string::npos)
        << json.str();
    fs::remove_all(top);
}

// A disc whose data cannot be read, or reads as no titles (a file of another
// kind under its name, such as a Macintosh resource fork), fails with a line
// on stderr: printing nothing would pass for a disc without faults. The
// other discs are still listed.
TEST(TitlesCommand, ADiscWhoseDataGivesNoTitlesFails) {
    const fs::path top =
        fs::temp_directory_path() / ("quendra-titles-bad-" + std::to_string(::getpid()));
    fs::remove_all(top);
    const auto disc = [&](const std::string& name, const std::string& data) {
        fs::create_directories(top / name / "engine/data");
        if (!data.empty())
            std::ofstream(top / name / "engine/data/discdata.qdx", std::ios::binary) << data;
        return (top / name).string();
    };
    const std::string good =
        disc("good", "*BEGIN1\r\nStar\r\nr1\r\nr2\r\nr3\r\nC\\SETUP.EXE\r\n*END1\r\n");
    const std::string fork =
        disc("fork", std::string("\0\0\1\0\0\0\x10\x68", 8) + std::string(4200, 'R'));
    const std::string text = disc("text", "Just some notes\r\nwith no title\r\n");
    const std::string none = disc("none", "");
    for (const std::string& bad : {fork, text, none}) {
        SCOPED_TRACE(bad);
        Options options;
        options.titleDiscs = {bad, good};
        std::ostringstream out, err;
        EXPECT_EQ(runTitlesCommand(options, out, err), 2);
        EXPECT_EQ(out.str().find(bad), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(good + "\t1\tStar\t"), std::string::npos) << out.str();
        const std::string message = err.str();
        EXPECT_TRUE(message.starts_with("quendra titles: " + bad)) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
    fs::remove_all(top);
}

} // namespace
