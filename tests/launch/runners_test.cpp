// The runners' command lines, and the demo disc's DOS program run by the real
// DOSBox with them: it must see its disc as CD-ROM drive D: with its label.
#include "LaunchFixture.h"

#include "common/Error.h"
#include "launch/DosBoxSetup.h"
#include "launch/WineSetup.h"

#include <gmock/gmock.h>

namespace quendra::test {
namespace {

using Lines = std::vector<std::string>;

TEST(DosBoxSetup, MountsTheDiscAsDriveDAndEndsWithTheProgram) {
    DosBoxSetup folder;
    folder.driveC = "/home/me/drive c";
    folder.disc = "/media/GameVolt 37";
    folder.label = "GameVolt 37 (June '98)";
    folder.program = "GRIMWOLD\\SETUP.EXE";
    folder.arguments = {"/S", "C:\\GAMES"};
    EXPECT_EQ(dosboxAutoexec(folder),
              (Lines{"mount c \"/home/me/drive c\"",
                     "mount d \"/media/GameVolt 37\" -t cdrom -label GAMEVOLT37J",
                     "D:", "D:\\GRIMWOLD\\SETUP.EXE /S C:\\GAMES", "exit"}));

    DosBoxSetup image = folder;
    image.disc = "/discs/gamevolt.cue";
    image.image = true;
    image.driveC.clear();
    image.program = "INSTALL.BAT";
    image.batch = true;
    image.arguments.clear();
    EXPECT_EQ(dosboxAutoexec(image), (Lines{"imgmount d \"/discs/gamevolt.cue\" -t iso",
                                            "D:", "CALL D:\\INSTALL.BAT", "exit"}));
    EXPECT_EQ(dosboxConfiguration(image), "[autoexec]\nimgmount d \"/discs/gamevolt.cue\" -t "
                                          "iso\nD:\nCALL D:\\INSTALL.BAT\nexit\n");

    DosBoxSetup unlabelled = folder;
    unlabelled.label = "()";
    EXPECT_EQ(dosboxAutoexec(unlabelled)[1], "mount d \"/media/GameVolt 37\" -t cdrom");

    DosBoxSetup quote = folder;
    quote.disc = "/media/say \"hi\"";
    EXPECT_THROW(dosboxAutoexec(quote), Error);
}

TEST(WineSetup, StartsTheProgramByItsPathOnTheDrive) {
    LaunchPlan plan;
    plan.kind = ProgramKind::Windows32;
    plan.pathOnDisc = "COURIER\\SETUP.EXE";
    EXPECT_EQ(wineArguments(plan, 'D'), Lines{"D:\\COURIER\\SETUP.EXE"});
    EXPECT_EQ(wineArguments(plan, 'E', {"/lang", "en"}),
              (Lines{"E:\\COURIER\\SETUP.EXE", "/lang", "en"}));
    plan.kind = ProgramKind::WindowsInstaller;
    plan.pathOnDisc = "UTILS\\NETROVER.MSI";
    EXPECT_EQ(wineArguments(plan, 'D'), (Lines{"msiexec", "/i", "D:\\UTILS\\NETROVER.MSI"}));

    EXPECT_EQ(wineCdromDriveArguments('D'),
              (Lines{"reg", "add", "HKLM\\Software\\Wine\\Drives", "/v", "d:", "/t", "REG_SZ", "/d",
                     "cdrom", "/f", "/reg:64"}));
    EXPECT_EQ(windowsLabelFile("GAMEVOLT37"), "GAMEVOLT37\n");
    EXPECT_EQ(windowsSerialFile(0x1998abcd), "1998ABCD\n");
    EXPECT_EQ(windowsSerialFile(0x2a), "0000002A\n");
}

// Runs the DOS program from `setup` in DOSBox without a window or sound, with
// its settings in a scratch home, and gives back what it wrote on C:.
std::string runInDosBox(DosBoxSetup setup, const Scratch& scratch) {
    setup.driveC = scratch.path() / "drive_c";
    fs::remove_all(setup.driveC);
    fs::create_directories(setup.driveC);
    scratch.write("dosbox.conf", dosboxConfiguration(setup));
    const std::string command = "cd " + quoted(scratch.path()) +
                                " && HOME=" + quoted(scratch.path()) +
                                " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox "
                                "-conf dosbox.conf >dosbox.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path probe = setup.driveC / "PROBEDOS.TXT";
    return fs::exists(probe) ? readFileBytes(probe, "PROBEDOS.TXT") : "";
}

TEST(DosBoxRun, TheDosProgramSeesItsDiscAsCdromDriveDFromAFolderAndAnImage) {
    Scratch scratch;
    scratch.write("disc/GRIMWOLD/SETUP.EXE", builtProgram("dosSetup.exe"));
    const std::string expected = "drive=D:\r\n"
                                 "cdrom=yes\r\n"
                                 "label=GAMEVOLT37\r\n"
                                 "path=D:\\GRIMWOLD\\SETUP.EXE\r\n"
                                 "cwd=D:\\\r\n";

    DosBoxSetup setup;
    setup.disc = scratch.path() / "disc";
    setup.label = "GameVolt37";
    setup.program = "GRIMWOLD\\SETUP.EXE";
    EXPECT_EQ(runInDosBox(setup, scratch), expected);

    setup.disc = scratch.path() / "disc.iso";
    setup.image = true;
    ASSERT_EQ(std::system(("xorriso -abort_on FAILURE -as mkisofs -quiet -V GAMEVOLT37 -o " +
                           quoted(setup.disc) + " " + quoted(scratch.path() / "disc") +
                           " >/dev/null 2>&1")
                              .c_str()),
              0);
    EXPECT_EQ(runInDosBox(setup, scratch), expected);
}

} // namespace
} // namespace quendra::test
