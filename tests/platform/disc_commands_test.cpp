#include "platform/commands/DiscCommands.h"

#include <gtest/gtest.h>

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

} // namespace
