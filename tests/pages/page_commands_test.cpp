#include "common/FolderDisc.h"
#include "common/VirtualClock.h"
#include "pages/PageCommands.h"
#include "program/MenuProgram.h"
#include "program/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace quendra;

namespace {

// Where a command word stands and what follows it, with the current directory
// text "D:\" of a disc in drive D (n = 3): the word occupies characters 10 to
// 17, after the nine characters "D:\pages\".
TEST(FindPageCommand, WordAtTheFixedPlaceAndItsArgument) {
    struct Case {
        std::string address;
        size_t n;
        std::string name, argument;
        bool directForm;
    };
    const Case cases[] = {
        // Word and argument are compared in lower case.
        {"D:\\pages\\CoMmAnD_EXIT", 3, "generic", "exit", false},
        {"D:\\pages\\command_Help", 3, "generic", "help", false},
        {"D:\\pages\\claunch_Exes\\Setup.EXE", 3, "claunch", "exes\\setup.exe", false},
        {"D:\\pages\\gomovie_Intro.avi", 3, "gomovie", "intro.avi", false},
        {"D:\\pages\\command_", 3, "generic", "", false},
        // n + 6 characters are not scanned; n + 7 to n + 13 never collect eight.
        {"D:\\pages\\", 3, "", "", false},
        {"D:\\pages\\c", 3, "", "c", false},
        {"D:\\pages\\command", 3, "", "command", false},
        // A word anywhere else is not recognised.
        {"D:\\command_exit", 3, "", "d_exit", false},
        {"D:\\pages\\x\\command_exit", 3, "", "x\\command_exit", false},
        {"D:\\pages\\xcommand_exit", 3, "", "xcommand_exit", false},
        // The direct form: six positions of the plain web scheme and "topbrow_".
        {"http://topbrow_Next.html", 20, "topbrow", "Next.html", true},
        {"htxpxxxtxxxxxw_", 9, "topbrow", "", true},
        {"http://topbrow", 3, "", "pbrow", false},
        // Its argument is kept only while the address is too short to scan.
        {"http://topbrow_abcdefghij", 19, "topbrow", "abcdefghij", true},
        {"http://topbrow_abcdefghij", 18, "topbrow", "j", true},
        {"http://topbrow_abcdefghij", 3, "topbrow", "cdefghij", true},
        // The secure scheme has a slash at position 8.
        {"https://topbrow_x", 20, "", "", false},
        // A word at the scanned place replaces the name of the direct form.
        {"http://topbrow_abgomovie_Rest", 11, "gomovie", "rest", true},
        {"http://topbrow_abcommand_exit", 11, "generic", "exit", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address + " n=" + std::to_string(c.n));
        PageCommand command = FindPageCommand(c.address, c.n);
        EXPECT_EQ(command.name, c.name);
        EXPECT_EQ(command.argument, c.argument);
        EXPECT_EQ(command.directForm, c.directForm);
    }
}

TEST(FindPageCommand, EveryWordHasItsName) {
    const std::pair<const char*, const char*> words[] = {
        {"command_", "generic"}, {"CLAUNCH_", "claunch"}, {"topbrow_", "topbrow"},
        {"htpbrow_", "htpbrow"}, {"nobrows_", "nobrows"}, {"no2data_", "no2data"},
        {"go2data_", "go2data"}, {"gomovie_", "gomovie"}, {"fsmovie_", "fsmovie"},
        {"command-", ""},        {"browse__", ""},
    };
    for (const auto& [word, name] : words)
        EXPECT_EQ(FindPageCommand(std::string("D:\\pages\\") + word + "x", 3).name, name) << word;
}

// The handler on a disc whose current directory text is "/cd/" (n = 4): a
// link in a page of engine/ is reported as "cd/engine/<link>", which puts it
// at characters 11 to 18.
struct Handler : testing::Test {
    std::ostringstream log;
    RecordingPlatform platform{log};
    VirtualClock clock;
    FolderDisc cd{DiscPaths("/cd")};
    MenuProgram program{platform, clock, cd};
    TMainForm& form = program.form();

    bool navigate(const std::string& address, bool cancel = false) {
        WebBrowser1BeforeNavigate2(form, address, cancel);
        return cancel;
    }
};

TEST_F(Handler, CommandsTheirEffectsAndCancel) {
    struct Case {
        std::string address;
        bool received;
        bool cancel;
        std::string effects;
        bool terminated;
    };
    const Case cases[] = {
        {"cd/engine/COMMAND_EXIT", false, true, "", true},
        {"cd/engine/command_exit#top", false, true, "", false},
        {"cd/engine/command_help", false, true, "", false},
        {"cd/engine/claunch_Exes/TapirGame.sh", false, true, "shell \"/cd/exes/tapirgame.sh\"\n",
         false},
        {"cd/engine/claunch_exes/../exes/a.sh", false, true, "shell \"/cd/exes/../exes/a.sh\"\n",
         false},
        {"cd/engine/topbrow_x", false, true, "", false},
        {"cd/engine/htpbrow_x", false, true, "", false},
        {"cd/engine/nobrows_x", false, true, "", false},
        {"http://topbrow_page.html", false, true, "", false},
        // Words whose navigation goes ahead, and ordinary links, leave Cancel
        // as it came; the handler never clears it.
        {"cd/engine/gomovie_x.avi", false, false, "", false},
        {"cd/engine/fsmovie_x.avi", true, true, "", false},
        {"cd/engine/page.html", false, false, "", false},
        {"cd/engine/page.html", true, true, "", false},
        {"", false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        log.str("");
        RecordingPlatform fresh{log};
        MenuProgram pageProgram{fresh, clock, cd};
        bool cancel = c.received;
        WebBrowser1BeforeNavigate2(pageProgram.form(), c.address, cancel);
        EXPECT_EQ(cancel, c.cancel);
        EXPECT_EQ(log.str(), c.effects);
        EXPECT_EQ(fresh.terminated(), c.terminated);
    }
}

// Only the disc's own pages may end the program or start one of its programs.
TEST_F(Handler, PagesFromElsewhereAreOrdinaryLinks) {
    for (const std::string address : {
             "http://ab/command_exit",          // a web page
             "file:///c/command_exit",          // reported as a URL: not from a disc page
             "xx/engine/claunch_exes/tapir.sh", // a file outside the disc root
             "cd/../xyz/command_exit",          // climbs out of it
         }) {
        SCOPED_TRACE(address);
        ASSERT_NE(FindPageCommand(address, 4).name, "") << "the word stands where it counts";
        EXPECT_FALSE(navigate(address));
        EXPECT_TRUE(navigate(address, true));
    }
    EXPECT_EQ(log.str(), "");
    EXPECT_FALSE(platform.terminated());
}

TEST_F(Handler, ProgramPathsLeavingTheDiscAreRefused) {
    for (const std::string argument :
         {"../../bin/sh", "exes/../../x", "/bin/sh", "\\bin\\sh", "c:/windows/x.exe", "..\\x"}) {
        SCOPED_TRACE(argument);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(navigate("cd/engine/claunch_" + argument));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("outside the disc"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    }
    EXPECT_EQ(log.str(), "");
}

} // namespace
