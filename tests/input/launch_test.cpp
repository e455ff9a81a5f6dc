/*
 * Covers three things: launching a pending command when the launchit timer fires, finding wine on
 * PATH, and requiring program paths from the disc data to stay on the disc. StartedForm drives a
 * virtual clock, so the 600 ms delay can be stepped one millisecond at a time, and effects()
 * reports each started program as a "shell" line. ShellDisc makes a temporary folder, named after
 * the process id, for runner files and removes it when it is destroyed. A refused path must
 * produce no shell line and exactly one line on stderr.
 */
#include "InputFixture.h"
#include "PressDisc.h"
#include "common/DiscPaths.h"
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
        // Discards the effects from start-up before the timer is armed.
        s.effects();
        s.form.state.pendingCommand = c.command;
        s.form.launchit.setEnabled(true);
        // At 599 ms the command is still pending, and one more millisecond reaches the 600 ms
        // delay.
        s.clock.advance(599);
        EXPECT_EQ(s.form.state.pendingCommand, c.command) << "not yet";
        s.clock.advance(1);
        EXPECT_EQ(s.effects(), c.effects) << c.command;
        EXPECT_EQ(s.form.state.pendingUrl, c.pendingUrl);
        // An address becomes a pending page (navigatePending set, panelState 1) and is not
        // started. A program path is started through the shell. An empty command does neither.
        EXPECT_EQ(s.form.state.navigatePending, !c.pendingUrl.empty());
        EXPECT_EQ(s.form.state.panelState, c.pendingUrl.empty() ? 0 : 1);
        EXPECT_EQ(s.form.state.pendingCommand, "");
        EXPECT_FALSE(s.form.launchit.Enabled()) << "a one-shot";
        // The timer turned itself off, so 5000 more milliseconds bring no second launch.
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
    // At 300 ms the demos menu is open and the pointer is over no zone, tile or row, so this press
    // only closes the menu with a klick. No shell line follows at 600 ms.
    s.press();
    s.clock.advance(300);
    EXPECT_EQ(s.effects(), "sound klick\n");
}

// A folder for stand-ins of the runners.
struct ShellDisc {
    // tools is a folder under root, used to show that a folder on PATH is not taken for a program.
    ShellDisc() { fs::create_directories(root / "tools"); }
    ~ShellDisc() { fs::remove_all(root); }

    // Adds the owner's execute bit only when asked; otherwise the file keeps the default
    // permissions.
    void write(const std::string& relative, const std::string& bytes, bool executable) {
        std::ofstream(root / relative, std::ios::binary) << bytes;
        if (executable)
            fs::permissions(root / relative, fs::perms::owner_exec, fs::perm_options::add);
    }

    // The process id in the name keeps test processes running at the same time from sharing a
    // folder.
    fs::path root = fs::temp_directory_path() / ("quendra-shell-" + std::to_string(::getpid()));
};

TEST(ShellOpen, WineIsLookedForOnPath) {
    ShellDisc d;
    // Saves PATH, or an empty text when it is unset, so the end of the test can put it back.
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    d.write("wine", "#!/bin/sh\n", false);
    ::setenv("PATH", ("/nonexistent::" + d.root.string()).c_str(), 1);
    // PATH starts with a missing folder and an empty entry before the test folder. The script is
    // not found at first because it lacks the execute bit.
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
    // The disc root is /cd. "/cd/exes/x.sh" lies below it, while "/cdrom/x" only shares its first
    // letters and is refused.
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
    // Addresses such as http or mailto names pass even with .. in them. Drive paths such as c:
    // pass unless they climb out.
    for (const auto& [name, stays] : cases)
        EXPECT_EQ(staysOnDisc(name, disc.currentDirectoryText()), stays) << name;
}

// A program path of the disc data that leaves the disc is not started, from
// any of the places that start one: the install picture (ExePath), a mascot
// or support row ("*X"), a banner's command, a utility's program line.
TEST(ShellOpen, DiscDataPathsLeavingTheDiscAreRefusedWithOneLineOnStderr) {
    TestDisc disc(4);
    // Changes three program lines of the press disc so they leave the disc. They are the fifth
    // line after *BEGIN1, the "*X" target of the support row "Run tool", and the program line
    // "abc.exe" under "Zip tool".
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
             // Slot 1 makes the install press use the changed program line of title 1.
             s.form.state.selectedSlot = 1;
             s.form.state.hoverKey = "*installnow";
             s.press();
         }},
        {"support row",
         [](StartedForm& s) {
             s.form.state.hoverKey = "support";
             // The first press opens the support menu. Row 2 is "Run tool", whose target now
             // climbs out of the disc.
             s.press();
             s.form.state.hoverKey = "none";
             s.form.state.menuHoverItem = 2;
             s.press();
         }},
        {"utility row",
         [](StartedForm& s) {
             s.form.state.hoverKey = "utility";
             // The first press opens the utility menu. Row 0 is "Zip tool", whose program line now
             // climbs out of the disc.
             s.press();
             s.form.state.hoverKey = "none";
             s.form.state.menuHoverItem = 0;
             s.press();
         }},
        {"banner",
         [](StartedForm& s) {
             // A banner's command goes straight into pendingCommand and is started when the timer
             // fires at 600 ms.
             s.form.state.pendingCommand = "..\\..\\..\\bin\\sh";
             s.form.launchit.setEnabled(true);
             s.clock.advance(600);
         }},
    };
    for (const Case& c : cases) {
        StartedForm s(disc);
        // hoverTile -1 keeps a tile from taking the press.
        s.form.state.hoverTile = -1;
        s.effects();
        // Only the action's stderr is captured, so exactly one newline means exactly one refusal
        // message.
        testing::internal::CaptureStderr();
        c.act(s);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.effects().find("shell"), std::string::npos) << c.what;
        EXPECT_NE(err.find("lies outside the disc; refused"), std::string::npos) << c.what << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << err;
    }
}

} // namespace
