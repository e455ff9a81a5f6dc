#include "launch/DiscLabel.h"
#include "launch/RunnerNotice.h"
#include "launch/WineDrives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quendra;

namespace {

TEST(DiscLabel, SerialsAreStableAndFollowTheVolumeDescriptor) {
    std::string descriptor(2048, '\0');
    descriptor[0] = 1;
    descriptor[1] = 'C';
    descriptor[5] = 1;
    descriptor[2047] = char(0xff);
    descriptor[2043] = 2; // 0xff + 2 wraps within its byte
    EXPECT_EQ(serialOfVolumeDescriptor(descriptor), 0x01004401u);
    EXPECT_EQ(serialOfVolumeDescriptor(descriptor.substr(1)), std::nullopt) << "not a whole sector";
    descriptor[100] = 7;
    EXPECT_EQ(serialOfVolumeDescriptor(descriptor), 0x01004408u);

    EXPECT_EQ(serialOfLabel(""), 0x811c9dc5u);
    EXPECT_EQ(serialOfLabel("a"), 0xe40c292cu);
    EXPECT_EQ(hashName("a"), "e40c292c");
    EXPECT_NE(serialOfLabel("GAMEVOLT37"), serialOfLabel("GAMEVOLT38"));

    EXPECT_EQ(folderLabel("/discs/Game Volt 37"), "Game Volt 37");
    EXPECT_EQ(folderLabel("/discs/gv37/"), "gv37");
    EXPECT_EQ(folderLabel("/"), "CDROM");
}

TEST(DiscLabel, LabelFilesAreWrittenForWine) {
    const fs::path folder =
        fs::temp_directory_path() / ("quendra-label-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    writeDiscLabel(folder, {"GAMEVOLT37", 0x0badf00d});
    writeDiscLabel(folder, {"GAMEVOLT37", 0x0badf00d});
    const auto text = [&](const char* name) {
        std::ifstream in(folder / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    EXPECT_EQ(text(".windows-label"), "GAMEVOLT37\n");
    EXPECT_EQ(text(".windows-serial"), "0BADF00D\n");
    fs::remove_all(folder);
}

TEST(WineDrives, TheDiscTakesDWhenFreeOrOwnElseTheFirstFreeLetter) {
    const auto own = [](const std::string& target) {
        return target.starts_with("/cache/quendra/");
    };
    struct Case {
        const char* what;
        std::map<char, std::string> taken;
        std::optional<char> letter;
    } cases[] = {
        {"a fresh prefix", {{'c', "../drive_c"}, {'z', "/"}}, 'd'},
        {"D: is Quendra's already", {{'d', "/cache/quendra/drives/OTHER"}}, 'd'},
        {"D: is the user's", {{'d', "/mnt/cdrom"}, {'e', "/media"}}, 'f'},
        {"the user's D:, Quendra's G:",
         {{'d', "/mnt/cdrom"}, {'g', "/cache/quendra/drives/X"}},
         'g'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(discDriveLetter({c.taken, own}), c.letter) << c.what;

    std::map<char, std::string> full;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        full[letter] = "/mnt";
    EXPECT_EQ(discDriveLetter({full, own}), std::nullopt);
}

TEST(WineDrives, TheRegistryTellsWhichLettersAreCdDrives) {
    const std::string reg = "WINE REGISTRY Version 2\n\n"
                            "[Software\\\\Wine\\\\Drives] 1702000000\n#time=1da\n"
                            "\"d:\"=\"cdrom\"\n\"e:\"=\"hd\"\n\n"
                            "[Software\\\\Wine\\\\Other] 1702000000\n\"f:\"=\"cdrom\"\n";
    EXPECT_TRUE(registryMarksCdrom(reg, 'd'));
    EXPECT_FALSE(registryMarksCdrom(reg, 'e'));
    EXPECT_FALSE(registryMarksCdrom(reg, 'f')) << "another key's value";
    EXPECT_FALSE(registryMarksCdrom("", 'd'));
}

TEST(RunnerNotice, NamesWhatToInstall) {
    EXPECT_EQ(missingRunnerMessage(Runner::DosBox, "a DOS program"),
              "a DOS program, and DOSBox is not installed: apt-get install dosbox");
    EXPECT_EQ(missingRunnerMessage(Runner::Wine, "a 64-bit Windows program"),
              "a 64-bit Windows program, and Wine is not installed: apt-get install wine wine64");
    const std::string wine32 =
        missingRunnerMessage(Runner::Wine32Prefix, "a 16-bit Windows program", "/home/u/.wine");
    EXPECT_TRUE(wine32.starts_with("a 16-bit Windows program, and the Wine prefix /home/u/.wine "
                                   "runs no 32-bit programs"))
        << wine32;
    EXPECT_NE(wine32.find("dpkg --add-architecture i386 && apt-get update && apt-get install "
                          "wine32:i386"),
              std::string::npos);
}

} // namespace
