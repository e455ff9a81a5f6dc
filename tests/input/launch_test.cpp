#include "InputFixture.h"
#include "PressDisc.h"
#include "common/FolderDisc.h"
#include "input/ShellOpen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quendra;
using quendra::test::StartedForm;
using quendra::test::TestDisc;

namespace {

TEST(DeferredLaunch, OpensThePendingCommand600msAfterTheClick) {
    TestDisc disc(3);
    struct Case {
        std::string command;
        const char* effects;
        std::string pendingUrl;
    } cases[] = {
        {"http://example.invalid/subscribe", "", "http://example.invalid/subscribe"},
        {"BANNERS\\DEMO.EXE", "shell \"BANNERS\\DEMO.EXE\"\n", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        StartedForm s(disc);
        s.effects();
        s.form.state.pendingCommand = c.command;
        s.form.launchit.setEnabled(true);
        s.clock.advance(599);
        EXPECT_EQ(s.form.state.pendingCommand, c.command) << "not yet";
        s.clock.advance(1);
        EXPECT_EQ(s.effects(), c.effects) << c.command;
        EXPECT_EQ(s.form.state.pendingUrl, c.pendingUrl);
        EXPECT_EQ(s.form.state.navigatePending, !c.pendingUrl.empty());
        EXPECT_EQ(s.form.state.panelState, c.pendingUrl.empty() ? 0 : 1);
        EXPECT_EQ(s.form.state.pendingCommand, "");
        EXPECT_FALSE(s.form.launchit.Enabled()) << "a one-shot";
        s.clock.advance(5000);
        EXPECT_EQ(s.effects(), "") << "nothing more";
    }
}

TEST(DeferredLaunch, APressOnAnOpenMenuMeanwhileCancelsIt) {
    TestDisc disc(3);
    StartedForm s(disc);
    s.effects();
    s.form.state.pendingCommand = "BANNERS\\DEMO.EXE";
    s.form.launchit.setEnabled(true);
    s.clock.advance(300);
    s.form.state.activeSection = "demos";
    s.form.state.hoverKey = "none";
    s.form.state.hoverTile = -1;
    s.form.state.menuHoverItem = -1;
    s.press();
    s.clock.advance(300);
    EXPECT_EQ(s.effects(), "sound klick\n");
}

// A disc folder with one file of each kind the shell may be asked to open.
struct ShellDisc {
    ShellDisc() {
        fs::create_directories(root / "tools");
        fs::create_directories(root / "Docs/Folder");
        write("tools/run.sh", "#!/bin/sh\necho hi\n", true);
        write("tools/native.exe", std::string("\x7f") + "ELF\x02\x01", true);
        write("tools/noexec.sh", "#!/bin/sh\n", false);
        write("tools/text.exe", "no program", false);
        std::string pe(0x100, '\0');
        pe.replace(0, 2, "MZ");
        pe[0x3C] = char(0x80);
        pe.replace(0x80, 6, std::string("PE\0\0\x4c\x01", 6));
        write("SETUP.EXE", pe, false);
        write("Grimwold/Setup.exe", "MZ\x90", false);
        write("INSTALL.BAT", "@echo off\r\n", false);
        write("Install.MSI", "\xd0\xcf", false);
        write("Docs/Readme.TXT", "read me", false);
    }
    ~ShellDisc() { fs::remove_all(root); }

    void write(const std::string& relative, const std::string& bytes, bool executable) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << bytes;
        if (executable)
            fs::permissions(root / relative, fs::perms::owner_exec, fs::perm_options::add);
    }
    std::string at(const std::string& relative) const { return (root / relative).string(); }

    fs::path root = fs::temp_directory_path() / ("quendra-shell-" + std::to_string(::getpid()));
    FolderDisc disc{DiscPaths(root)};
};

TEST(ShellOpen, HowEachKindOfNameOpens) {
    ShellDisc d;
    ::setenv("QUENDRA_DRIVE_C", (d.root / "Docs").c_str(), 1);
    // The label is the folder's name ("quendra-shell-<pid>") as DOS keeps one.
    const std::string mountDisc = "mount d \"" + d.root.string() + "\" -t cdrom -label QUENDRA-SHE";
    using Args = std::vector<std::string>;
    const Runners none;
    const Runners both{true, true};
    struct Case {
        std::string name;
        Runners runners;
        std::string program;
        Args arguments;
        std::string failure;
    } cases[] = {
        {"http://example.invalid/a b", none, "xdg-open", {"http://example.invalid/a b"}, ""},
        {"HTTPS://example.invalid/", none, "xdg-open", {"HTTPS://example.invalid/"}, ""},
        {"mailto:editor@example.invalid", none, "xdg-open", {"mailto:editor@example.invalid"}, ""},
        {"caf\xe9.html:x", none, "", {}, "not found"},
        {"missing.exe", both, "", {}, "not found"},
        {"no", both, "", {}, "not found"},
        {"", both, "", {}, "not found"},
        {"docs\\folder", none, "xdg-open", {d.at("Docs/Folder")}, ""},
        {"DOCS\\README.TXT", none, "xdg-open", {d.at("Docs/Readme.TXT")}, ""},
        {"c:\\readme.txt", none, "xdg-open", {d.at("Docs/Readme.TXT")}, ""},
        {"TOOLS\\RUN.SH", none, d.at("tools/run.sh"), {}, ""},
        {d.root.string() + "/tools\\run.sh", none, d.at("tools/run.sh"), {}, ""},
        {"tools/native.exe", none, d.at("tools/native.exe"), {}, ""},
        {"tools/noexec.sh", none, "xdg-open", {d.at("tools/noexec.sh")}, ""},
        {"tools/text.exe", both, "", {}, "named .exe but not a program (no MZ header)"},
        {"setup.exe", both, "wine", {d.at("SETUP.EXE")}, ""},
        {"setup.exe", none, "", {}, "a 32-bit Windows program, and wine is not installed"},
        {"install.msi", both, "wine", {"msiexec", "/i", d.at("Install.MSI")}, ""},
        {"GRIMWOLD\\SETUP.EXE",
         both,
         "dosbox",
         {"-c", "mount c \"" + d.at("Docs") + "\"", "-c", mountDisc, "-c", "D:", "-c",
          "D:\\Grimwold\\Setup.exe", "-c", "exit"},
         ""},
        {"install.bat",
         both,
         "dosbox",
         {"-c", "mount c \"" + d.at("Docs") + "\"", "-c", mountDisc, "-c", "D:", "-c",
          "CALL D:\\INSTALL.BAT", "-c", "exit"},
         ""},
        {"install.bat", {true, false}, "", {}, "a DOS batch file, and dosbox is not installed"},
    };
    for (const Case& c : cases) {
        ShellCommand command = planShellOpen(c.name, d.disc, c.runners);
        EXPECT_EQ(command.program, c.program) << c.name;
        EXPECT_EQ(command.arguments, c.arguments) << c.name;
        EXPECT_EQ(command.failure, c.failure) << c.name;
        EXPECT_EQ(command.workingDirectory, d.root) << c.name;
    }
    ::unsetenv("QUENDRA_DRIVE_C");
}

TEST(ShellOpen, WineIsLookedForOnPath) {
    ShellDisc d;
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    d.write("wine", "#!/bin/sh\n", false);
    ::setenv("PATH", ("/nonexistent::" + d.root.string()).c_str(), 1);
    EXPECT_FALSE(programOnPath("wine")) << "not executable";
    d.write("wine", "#!/bin/sh\n", true);
    EXPECT_TRUE(programOnPath("wine"));
    EXPECT_FALSE(programOnPath("tools")) << "a folder is no program";
    ::setenv("PATH", saved.c_str(), 1);
}

// Names from the disc data stay on the disc: relative paths below its root,
// drive letters through the drive map, addresses; never a path of the
// machine itself.
TEST(ShellOpen, DiscPathsMustStayOnTheDisc) {
    const DiscPaths disc("/cd");
    const std::pair<const char*, bool> cases[] = {
        {"Exes/setup.exe", true},
        {"COURIER\\SETUP.EXE", true},
        {"a/../b.exe", true},
        {"./x", true},
        {"", true},
        {"/cd/exes/x.sh", true},
        {"c:/editorstation.txt", true},
        {"C:\\WINDOWS\\NOTEPAD.EXE", true},
        {"http://example.invalid/../../x", true},
        {"mailto:editor@example.invalid", true},
        {"../x.exe", false},
        {"exes/../../x", false},
        {"..\\..\\bin\\sh", false},
        {"/bin/sh", false},
        {"\\bin\\sh", false},
        {"/cd/../bin/sh", false},
        {"/cdrom/x", false},
        {"c:/../../etc/passwd", false},
        {"C:..\\x", false},
    };
    for (const auto& [name, stays] : cases)
        EXPECT_EQ(staysOnDisc(name, disc.currentDirectoryText()), stays) << name;
}

// A program path of the disc data that leaves the disc is not started, from
// any of the places that start one: the install picture (ExePath), a mascot
// or support row ("*X"), a banner's command, a utility's program line.
TEST(ShellOpen, DiscDataPathsLeavingTheDiscAreRefusedWithOneLineOnStderr) {
    TestDisc disc(4);
    auto lines = test::pressDiscLines();
    *(std::find(lines.begin(), lines.end(), "*BEGIN1") + 5) = "/bin/sh";
    *std::find(lines.begin(), lines.end(), "*Xtools\\run.exe") = "*X..\\..\\bin\\sh";
    *std::find(lines.begin(), lines.end(), "abc.exe") = "UTILS/../../../usr/bin/xterm";
    disc.writeDiscData(lines);
    struct Case {
        const char* what;
        std::function<void(StartedForm&)> act;
    } cases[] = {
        {"install",
         [](StartedForm& s) {
             s.form.state.selectedSlot = 1;
             s.form.state.hoverKey = "*installnow";
             s.press();
         }},
        {"support row",
         [](StartedForm& s) {
             s.form.state.hoverKey = "support";
             s.press();
             s.form.state.hoverKey = "none";
             s.form.state.menuHoverItem = 2;
             s.press();
         }},
        {"utility row",
         [](StartedForm& s) {
             s.form.state.hoverKey = "utility";
             s.press();
             s.form.state.hoverKey = "none";
             s.form.state.menuHoverItem = 0;
             s.press();
         }},
        {"banner",
         [](StartedForm& s) {
             s.form.state.pendingCommand = "..\\..\\..\\bin\\sh";
             s.form.launchit.setEnabled(true);
             s.clock.advance(600);
         }},
    };
    for (const Case& c : cases) {
        StartedForm s(disc);
        s.form.state.hoverTile = -1;
        s.effects();
        testing::internal::CaptureStderr();
        c.act(s);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.effects().find("shell"), std::string::npos) << c.what;
        EXPECT_NE(err.find("lies outside the disc; refused"), std::string::npos) << c.what << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << err;
    }
}

} // namespace
