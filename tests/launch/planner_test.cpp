// Which runner each file needs, judged from its first bytes: the demo disc's
// real programs, hand-made headers that lie or stop short, and the names
// judged by their extension.
#include "LaunchFixture.h"

#include "common/FolderDisc.h"
#include "discimage/OpenDisc.h"
#include "launch/LaunchPlan.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace quendra::test {
namespace {

struct FileCase {
    std::string path; // on the disc, with '/'
    std::string bytes;
    bool executable;
    ProgramKind kind;
    std::string reason; // a part of it, for Unsupported
};

std::string elf() {
    return readFileBytes("/proc/self/exe", "this test program").substr(0, 4096);
}

std::vector<FileCase> fileCases() {
    using K = ProgramKind;
    std::string cutShort = peFile(0x014C);
    cutShort.resize(0x80 + 10);
    return {
        {"LEVIATHN/SETUP.EXE", builtProgram("windowsSetup64.exe"), false, K::Windows64, ""},
        {"RALLY98/INSTALL.EXE", builtProgram("windowsSetup32.exe"), false, K::Windows32, ""},
        {"GRIMWOLD/SETUP.EXE", builtProgram("dosSetup.exe"), false, K::DosProgram, ""},
        {"TOOLS/native.exe", elf(), true, K::Native, ""},
        {"TOOLS/run.sh", "#!/bin/sh\necho hi\n", true, K::Native, ""},
        {"TOOLS/script.bat", "#!/bin/sh\n", true, K::Native, ""},
        {"TOOLS/noexec.sh", "#!/bin/sh\n", false, K::Document, ""},
        {"TOOLS/elf.bin", elf(), false, K::Document, ""},
        // Headers decide, whatever the name says.
        {"TOOLS/program.txt", peFile(0x8664), false, K::Windows64, ""},
        {"TOOLS/zipper.bin", "MZ", false, K::DosProgram, ""},
        {"ZM.EXE", peFile(0x014C).replace(0, 2, "ZM"), false, K::Windows32, ""},
        {"NE.EXE", mzFile(0x80, "NE\x05\x0A"), false, K::Windows16, ""},
        {"LE.EXE", mzFile(0x80, "LE\0\0"), false, K::DosProgram, ""},
        {"LX.EXE", mzFile(0x80, "LX\0\0"), false, K::DosProgram, ""},
        {"GARBAGE.EXE", mzFile(0x80, "QQ\0\0"), false, K::DosProgram, ""},
        {"MZONLY.EXE", "MZ", false, K::DosProgram, ""},
        {"SHORTHDR.EXE", mzFile(0x80).substr(0, 0x3E), false, K::DosProgram, ""},
        {"PASTEND.EXE", mzFile(0x1000), false, K::DosProgram, ""},
        // A new header further than any program puts one is not read.
        {"FARAWAY.EXE", peFile(0x014C, 0x0102, 0x100100), false, K::DosProgram, ""},
        {"STRADDLE.EXE", mzFile(0x40, "PE"), false, K::DosProgram, ""},
        {"LOW.EXE", mzFile(0x20, std::string("PE\0\0\x4c\x01", 6)), false, K::DosProgram, ""},
        {"ARM.EXE", peFile(0x01C0), false, K::Unsupported, "unsupported machine (0x01C0)"},
        {"LIBRARY.EXE", peFile(0x014C, 0x2102), false, K::Unsupported, "library (DLL)"},
        {"CUT.EXE", cutShort, false, K::Unsupported, "cut short"},
        {"EMPTY.EXE", "", false, K::Unsupported, "not a program"},
        {"TEXT.EXE", "This is no program.\r\n", false, K::Unsupported, "not a program"},
        {"PLAIN.COM", "\xb4\x09\xba\x09\x01\xcd\x21\xc3", false, K::DosProgram, ""},
        {"MZ.COM", peFile(0x014C), false, K::Windows32, ""},
        {"INSTALL.BAT", "@echo off\r\nsetup\r\n", false, K::DosBatch, ""},
        {"Setup.Msi", "\xd0\xcf\x11\xe0", false, K::WindowsInstaller, ""},
        {"SETUP.PIF", mzFile(0x80), false, K::Unsupported, ".pif"},
        {"Game.lnk", "L\0\0\0", false, K::Unsupported, ".lnk"},
        {"Docs/Readme.TXT", "read me", false, K::Document, ""},
        {"Docs/page.html", "<p>MZ</p>", false, K::Document, ""},
    };
}

class Planner : public testing::Test {
  protected:
    void SetUp() override {
        for (const FileCase& c : fileCases())
            disc.write(c.path, c.bytes, c.executable);
        fs::create_directories(disc.path() / "Docs/Folder");
    }

    Scratch disc;
};

TEST_F(Planner, JudgesEachFileByItsHeaderThenItsName) {
    const FolderDisc folder{DiscPaths(disc.path())};
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(c.path);
        // The disc data may spell a name in any case and with '\'.
        std::string spelled = c.path;
        std::replace(spelled.begin(), spelled.end(), '/', '\\');
        std::transform(spelled.begin(), spelled.end(), spelled.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        const LaunchPlan plan = planLaunch(spelled, folder);
        EXPECT_EQ(plan.kind, c.kind) << describe(plan.kind) << " " << plan.reason;
        if (c.kind == ProgramKind::Unsupported)
            EXPECT_THAT(plan.reason, HasSubstr(c.reason));
        else
            EXPECT_EQ(plan.reason, "");
        std::string onDisc = c.path;
        std::replace(onDisc.begin(), onDisc.end(), '/', '\\');
        EXPECT_EQ(plan.pathOnDisc, onDisc);
        EXPECT_EQ(plan.onDrive('D'), "D:\\" + onDisc);
        EXPECT_EQ(plan.localFile, disc.path() / c.path);
        EXPECT_EQ(plan.address, "");
    }
}

TEST_F(Planner, AddressesFoldersAndMissingNames) {
    const FolderDisc folder{DiscPaths(disc.path())};
    struct Case {
        std::string name;
        ProgramKind kind;
        std::string address;
        std::string pathOnDisc;
    } cases[] = {
        {"http://example.invalid/a b", ProgramKind::Document, "http://example.invalid/a b", ""},
        {"mailto:editor@example.invalid", ProgramKind::Document, "mailto:editor@example.invalid",
         ""},
        {"docs\\folder", ProgramKind::Document, "", "Docs\\Folder"},
        {"missing.exe", ProgramKind::Missing, "", ""},
        {"", ProgramKind::Missing, "", ""},
        {"..\\outside.exe", ProgramKind::Missing, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LaunchPlan plan = planLaunch(c.name, folder);
        EXPECT_EQ(plan.kind, c.kind);
        EXPECT_EQ(plan.address, c.address);
        EXPECT_EQ(plan.pathOnDisc, c.pathOnDisc);
        EXPECT_EQ(plan.reason, c.kind == ProgramKind::Missing ? "not found" : "");
    }
}

// A drive letter of the drive map reaches a file of this machine: it is run
// or opened from there, and has no path on the disc.
TEST_F(Planner, AFileOnDriveCHasNoPathOnTheDisc) {
    Scratch driveC;
    driveC.write("TOOLS/SETUP.EXE", peFile(0x014C));
    ::setenv("QUENDRA_DRIVE_C", driveC.path().c_str(), 1);
    const LaunchPlan plan = planLaunch("c:\\tools\\setup.exe", FolderDisc{DiscPaths(disc.path())});
    ::unsetenv("QUENDRA_DRIVE_C");
    EXPECT_EQ(plan.kind, ProgramKind::Windows32);
    EXPECT_EQ(plan.pathOnDisc, "");
    EXPECT_EQ(plan.localFile, driveC.path() / "TOOLS/SETUP.EXE");
}

// The same files read from an image: an image's files carry no execute bit,
// so a script or ELF file counts as native by its first bytes alone.
TEST_F(Planner, AnImageIsJudgedAsItsFolder) {
    Scratch out;
    const fs::path image = out.path() / "disc.iso";
    ASSERT_EQ(std::system(("xorriso -abort_on FAILURE -as mkisofs -quiet -V PLANNER -J -R -o " +
                           quoted(image) + " " + quoted(disc.path()) + " >/dev/null 2>&1")
                              .c_str()),
              0);
    const auto opened = openDisc(image);
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(c.path);
        const LaunchPlan plan = planLaunch(c.path, *opened);
        const bool nativeStart = c.bytes.starts_with("#!") || c.bytes.starts_with("\x7f"
                                                                                  "ELF");
        EXPECT_EQ(plan.kind, nativeStart ? ProgramKind::Native : c.kind);
        std::string onDisc = c.path;
        std::replace(onDisc.begin(), onDisc.end(), '/', '\\');
        EXPECT_EQ(plan.pathOnDisc, onDisc);
        EXPECT_EQ(plan.localFile, std::nullopt);
    }
}

} // namespace
} // namespace quendra::test
