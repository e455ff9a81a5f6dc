#include "program/Titles.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace quendra;

namespace {

DiscDataList sample() {
    return DiscDataList({"*Spritecount", "3", "*BEGIN0", "Feature", "no", "*END0",
                         // Block 2 stands before block 1; block 1 has four
                         // requirement lines and a tab in its title.
                         "*BEGIN2", "Tapir", "r1", "r2", "r3", "Exes\\tapir.exe", "Tapir", "no",
                         "READMES\\TAPIR.RTF", "help@tapir", "P90", "*END2", "*BEGIN1",
                         "Star\tCourier", "r1", "r2", "r3", "COURIER\\SETUP.EXE", "Star", "Courier",
                         "READMES\\COURIER.RTF", "0800 COURIER", "P133", "16 MB RAM", "Windows 95",
                         "CD-ROM x4 \xe9", "*END1",
                         // Cut short by the end of the file.
                         "*BEGIN3", "Cut", "r1"});
}

TEST(Titles, EveryBlockInBlockOrderWithItsRequirementLines) {
    const std::vector<DiscTitle> titles = discTitles(sample());
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0].block, 1);
    EXPECT_EQ(titles[0].title, "Star\tCourier");
    EXPECT_EQ(titles[0].installer, "COURIER\\SETUP.EXE");
    EXPECT_EQ(titles[0].readme, "READMES\\COURIER.RTF");
    EXPECT_EQ(titles[0].techSupport, "0800 COURIER");
    EXPECT_EQ(titles[0].requirements,
              (std::vector<std::string>{"P133", "16 MB RAM", "Windows 95", "CD-ROM x4 \xe9"}));
    EXPECT_EQ(titles[1].block, 2);
    EXPECT_EQ(titles[1].requirements, std::vector<std::string>{"P90"});
    EXPECT_EQ(titles[2].block, 3);
    EXPECT_EQ(titles[2].title, "Cut");
    EXPECT_EQ(titles[2].installer, "");
    EXPECT_TRUE(titles[2].requirements.empty());
}

TEST(Titles, TabSeparatedLinesAndJson) {
    const std::vector<DiscTitle> titles = discTitles(sample());
    std::ostringstream out;
    writeTitleLines(out, "GAMEVOLT37.iso", {titles[0], titles[1]});
    EXPECT_EQ(out.str(), "GAMEVOLT37.iso\t1\tStar Courier\tCOURIER\\SETUP.EXE\t"
                         "READMES\\COURIER.RTF\t0800 COURIER\tP133\t16 MB RAM\tWindows 95\t"
                         "CD-ROM x4 \xc3\xa9\n"
                         "GAMEVOLT37.iso\t2\tTapir\tExes\\tapir.exe\tREADMES\\TAPIR.RTF\t"
                         "help@tapir\tP90\n");
    EXPECT_EQ(titlesJson({{"a", {titles[1]}}, {"b", {}}}),
              "[{\"disc\": \"a\", \"block\": 2, \"title\": \"Tapir\", \"installer\": "
              "\"Exes\\\\tapir.exe\", \"readme\": \"READMES\\\\TAPIR.RTF\", \"techSupport\": "
              "\"help@tapir\", \"requirements\": [\"P90\"]}]");
}

// The path is this machine's bytes, kept as they are when UTF-8 and with a
// malformed byte as U+FFFD, so every line is UTF-8; the disc's text is
// Windows-1252. No field may break the line or the record.
TEST(Titles, EachTitleIsOneLineOfUtf8) {
    DiscTitle title;
    title.block = 4;
    title.title = "A\x01"
                  "B\x7f"
                  "C\x81"
                  "D\r\nE";
    title.installer = "X\tY";
    title.readme = "\xe9";
    title.requirements = {"line\none"};
    struct Case {
        std::string disc;
        std::string shownInTsv;
        std::string shownInJson;
    };
    const Case cases[] = {
        {"/m/f\xc3\xbcr.iso", "/m/f\xc3\xbcr.iso", "/m/f\xc3\xbcr.iso"},
        {"/m/a\tb\nc\x1b"
         "d.iso",
         "/m/a b c d.iso", "/m/a\\tb\\nc\\u001bd.iso"},
        {"/m/\xc2\x85x\xff.iso", "/m/ x\xef\xbf\xbd.iso", "/m/\xc2\x85x\xef\xbf\xbd.iso"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        writeTitleLines(out, c.disc, {title});
        EXPECT_EQ(out.str(), c.shownInTsv + "\t4\tA B C D  E\tX Y\t\xc3\xa9\t\tline one\n")
            << c.disc;
        const std::string json = titlesJson({{c.disc, {title}}});
        EXPECT_EQ(json.substr(0, json.find(", \"block\"")), "[{\"disc\": \"" + c.shownInJson + "\"")
            << c.disc;
        EXPECT_NE(json.find("\"title\": \"A\\u0001B\x7f"
                            "C\xc2\x81"
                            "D\\r\\nE\""),
                  std::string::npos)
            << json;
    }
}

} // namespace
