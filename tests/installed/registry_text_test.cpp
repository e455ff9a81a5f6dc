#include "installed/WineRegistryText.h"

#include <gtest/gtest.h>

using namespace quendra;

TEST(WineRegistryText, ReadsStringValuesOfTheKeysBelowAPath) {
    const std::string text = "WINE REGISTRY Version 2\n"
                             "[Software\\\\Other] 1\n"
                             "\"UninstallString\"=\"not this\"\n"
                             "\n"
                             "[software\\\\apps\\\\One] 1797185013\r\n"
                             "#time=1dd8b2c449010de\r\n"
                             "@=\"default\"\r\n"
                             "\"Quoted\"=\"\\\"C:\\\\A B\\\\x.exe\\\" /S\"\r\n"
                             "\"Wide\"=\"Caf\\x00e9 \\x263a\"\r\n"
                             "\"Expand\"=str(2):\"%ProgramFiles%\\\\G\"\r\n"
                             "\"Number\"=dword:00000001\r\n"
                             "\"Open\"=\"never closed\r\n"
                             "odd line\r\n"
                             "[Software\\\\Apps\\\\Two] 2\n"
                             "\"Name\"=\"two\"\n";
    const std::vector<RegistryKey> keys = registryKeysUnder(text, "Software\\Apps\\");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].path, "software\\apps\\One");
    const std::map<std::string, std::string> one = {
        {"Quoted", "\"C:\\A B\\x.exe\" /S"},
        {"Wide", "Caf\xc3\xa9 \xe2\x98\xba"},
        {"Expand", "%ProgramFiles%\\G"},
    };
    EXPECT_EQ(keys[0].strings, one);
    EXPECT_EQ(keys[1].strings, (std::map<std::string, std::string>{{"Name", "two"}}));
}
