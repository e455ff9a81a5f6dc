#include "common/Error.h"
#include "installed/InstalledProgram.h"

#include <gtest/gtest.h>

using namespace quendra;

namespace {

InstalledProgram pebble() {
    InstalledProgram p;
    p.name = "Pebble Panic (windowed)";
    p.program = "C:\\Program Files (x86)\\Pebble Panic\\Pebble.exe";
    p.arguments = "-windowed -level 2";
    p.workingFolder = "C:\\Program Files (x86)\\Pebble Panic";
    p.runner = "wine32";
    p.prefix = "/home/me/.local/share/quendra/wine";
    p.uninstaller = "\"C:\\Program Files (x86)\\Pebble Panic\\Uninstall.exe\"";
    p.disc = {"GAMEVOLT37", 0x1a2b3c4d, 'D', "/discs/gamevolt 37.iso", 73400320, "9f86d081", ""};
    return p;
}

std::string errorOf(const std::string& text) {
    try {
        readInstalledRecord(text);
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(InstalledProgram, ARecordReadsBackAsWritten) {
    EXPECT_EQ(readInstalledRecord(installedRecordText(pebble())), pebble());
    InstalledProgram folderDisc = pebble();
    folderDisc.disc = {"CDROM", 0, 'E', "", 0, "", "/media/cd é"};
    folderDisc.uninstaller = "";
    EXPECT_EQ(readInstalledRecord(installedRecordText(folderDisc)), folderDisc);
}

TEST(InstalledProgram, ALineBreakInAValueIsRefusedWhenWriting) {
    InstalledProgram p = pebble();
    p.arguments = "-a\n-b";
    EXPECT_THROW(installedRecordText(p), Error);
}

TEST(InstalledProgram, DamagedRecordsSayWhy) {
    const std::string good = installedRecordText(pebble());
    const auto without = [&](const std::string& key) {
        std::string text = good;
        const size_t at = text.find("\n" + key + "=");
        text.erase(at + 1, text.find('\n', at + 1) - at);
        return text;
    };
    const std::pair<std::string, std::string> cases[] = {
        {"", "it is empty"},
        {"quendra-installed-program 2\nname=x\n", "not a record of its kind"},
        {good + "no equals sign\n", "a line without"},
        {good + "name=again\n", "name is given twice"},
        {without("program"), "it has no program"},
        {without("disc-label"), "it has no disc-label"},
        {good.substr(0, good.find("name=")), "it has no name"},
        {good + "later-key=kept\n", "no error"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        EXPECT_NE(errorOf(text).find(why), std::string::npos) << errorOf(text);
    }
    std::string badSerial = good;
    badSerial.replace(badSerial.find("disc-serial=") + 12, 8, "1A2B3CXZ");
    EXPECT_NE(errorOf(badSerial).find("disc-serial is not a number"), std::string::npos);
    std::string badLetter = good;
    badLetter.replace(badLetter.find("disc-letter=") + 12, 1, "d");
    EXPECT_NE(errorOf(badLetter).find("not a drive letter"), std::string::npos);
}
