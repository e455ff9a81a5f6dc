/*
 * These tests cover text helpers: sameText compares ASCII and Windows-1252 letters without regard
 * to case, strToInt takes strict decimal only and names the bad text, formatMessage fills
 * placeholders in order, and conversions run between Windows-1252 and UTF-8, down to single code
 * points.
 */
#include "common/Error.h"
#include "common/Text.h"

#include <gtest/gtest.h>

using namespace quendra;

TEST(Text, SameTextIgnoresCaseOfAsciiAndAccentedLetters) {
    EXPECT_TRUE(sameText("*BEGIN3", "*begin3"));
    EXPECT_TRUE(sameText("*Endaddons", "*ENDADDONS"));
    EXPECT_TRUE(sameText("Caf\xC9", "caf\xE9"));
    EXPECT_FALSE(sameText("*BEGIN3 ", "*BEGIN3"));
    // 0xD7 and 0xF7 are 0x20 apart, like the case pairs around them, but they are signs rather
    // than letters.
    EXPECT_FALSE(sameText("\xD7", "\xF7")); // multiplication and division signs are no pair
}

TEST(Text, StrToIntAcceptsDecimalOnly) {
    EXPECT_EQ(strToInt("11"), 11);
    EXPECT_EQ(strToInt("-7"), -7);
    EXPECT_EQ(strToInt("2147483647"), 2147483647);
    // The minimum is written as -2147483647 - 1 because 2147483648 does not fit in int, so
    // -2147483648 as a literal is not an int.
    EXPECT_EQ(strToInt("-2147483648"), -2147483647 - 1);
    // These include spaces on either side, a lone sign, and a value one past the maximum.
    for (const char* bad : {"", " 11", "11 ", "1x", "2147483648", "+", "ten"}) {
        try {
            strToInt(bad);
            FAIL() << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), std::string("'") + bad + "' is not a valid integer value");
        }
    }
}

TEST(Text, FormatMessageFillsInOrder) {
    EXPECT_EQ(formatMessage("Error reading %s%s%s: %s", {"A", ".", "B", "C"}),
              "Error reading A.B: C");
    EXPECT_EQ(formatMessage("List index out of bounds (%d)", {"-1"}),
              "List index out of bounds (-1)");
    // "%%" gives one '%' and uses no argument, so "x" still fills the "%s".
    EXPECT_EQ(formatMessage("100%% %s", {"x"}), "100% x");
}

TEST(EditorText, Utf8BecomesWindows1252) {
    const struct {
        const char* utf8;
        const char* ansi;
    } cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"\xC3\xA9\xC3\x9F\xC3\xBF", "\xE9\xDF\xFF"},
        {"\xE2\x82\xAC \xE2\x80\x9C\xE2\x80\x9D \xC5\x92", "\x80 \x93\x94 \x8C"},
        {"\xE2\x9C\x93 \xF0\x9F\x98\x80", "? ?"}, // not in the code page
        {"\xFF a \xC3", "? a ?"},                 // malformed bytes
        {"\xE2\x82", "??"},                       // cut short
    };
    for (const auto& c : cases)
        EXPECT_EQ(ansiFromUtf8(c.utf8), c.ansi) << c.utf8;
}

TEST(Text, Windows1252AndUtf8ConvertBothWays) {
    // The undefined bytes of the code page stand for the control characters
    // of their own value, so every byte survives the round trip.
    EXPECT_EQ(utf8From1252("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    EXPECT_EQ(utf8From1252("a\x80\xE9\x99"), "a\xE2\x82\xAC\xC3\xA9\xE2\x84\xA2");
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    // All 256 bytes come back unchanged after a trip through UTF-8.
    EXPECT_EQ(ansiFromUtf8(utf8From1252(every)), every);

    const struct {
        char32_t code;
        const char* utf8;
    } cases[] = {
        {U'A', "A"},
        {0xE9, "\xC3\xA9"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0xD800, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        std::string out;
        appendUtf8(out, c.code);
        EXPECT_EQ(out, c.utf8) << uint32_t(c.code);
    }
}
