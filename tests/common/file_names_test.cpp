#include "common/FileNames.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

// Names as the disc data spells them (Windows-1252) against names as a disc
// holds them (UTF-8 from Joliet, Rock Ridge or a folder; Latin-1 from an old
// mount).
TEST(FileNames, SameNameInEitherCharacterSetAndLetterCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"CAF\xC9.RTF", "Caf\xC3\xA9.rtf", true},                       // 1252 É against UTF-8 é
        {"CAF\xC9.RTF", "caf\xE9.rtf", true},                           // against Latin-1 é
        {"caf\xC3\xA9", "CAF\xC3\x89", true},                           // both UTF-8
        {"\x8A\x8C\x8E\x9F", "\xC5\xA1\xC5\x93\xC5\xBE\xC3\xBF", true}, // ŠŒŽŸ = šœžÿ
        {"\xC4\xB9\xC5\x81\xC5\xBB", "\xC4\xBA\xC5\x82\xC5\xBC", true}, // ĹŁŻ = ĺłż
        {"\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80", true}, // МИР = мир
        {"\xCE\xA9\xCE\x9C", "\xCF\x89\xCE\xBC", true},                 // ΩΜ = ωμ
        {"README.TXT", "readme.txt", true},
        {"CAFE.RTF", "caf\xC3\xA9.rtf", false}, // an accent is not dropped
        {"CAF\xC9", "CAF\xC3\x89X", false},
        {"\xC3\x97", "\xC3\xB7", false}, // × and ÷ are no letters
        {"STRASSE",
         "stra\xC3\x9F"
         "e",
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameFileName(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(fileNameKey(c.a) == fileNameKey(c.b), c.same) << c.a << " / " << c.b;
    }
}

TEST(FileNames, PrintableTextIsUtf8) {
    EXPECT_EQ(printableUtf8("READMES\\CAF\xC9.RTF not found"),
              "READMES\\CAF\xC3\x89.RTF not found");
    EXPECT_EQ(printableUtf8("Caf\xC3\xA9.rtf"), "Caf\xC3\xA9.rtf");
    EXPECT_EQ(printableUtf8("\x80 \x9F"), "\xE2\x82\xAC \xC5\xB8");
    EXPECT_EQ(printableUtf8("plain"), "plain");
}

} // namespace
} // namespace quendra
