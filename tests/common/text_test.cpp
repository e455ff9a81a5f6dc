#include "common/Error.h"
#include "common/Text.h"

#include <gtest/gtest.h>

using namespace quendra;

TEST(Text, SameTextIgnoresCaseOfAsciiAndAccentedLetters) {
    EXPECT_TRUE(sameText("*BEGIN3", "*begin3"));
    EXPECT_TRUE(sameText("*Endaddons", "*ENDADDONS"));
    EXPECT_TRUE(sameText("Caf\xC9", "caf\xE9"));
    EXPECT_FALSE(sameText("*BEGIN3 ", "*BEGIN3"));
    EXPECT_FALSE(sameText("\xD7", "\xF7")); // multiplication and division signs are no pair
}

TEST(Text, StrToIntAcceptsDecimalOnly) {
    EXPECT_EQ(strToInt("11"), 11);
    EXPECT_EQ(strToInt("-7"), -7);
    EXPECT_EQ(strToInt("2147483647"), 2147483647);
    EXPECT_EQ(strToInt("-2147483648"), -2147483647 - 1);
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
    EXPECT_EQ(formatMessage("100%% %s", {"x"}), "100% x");
}
