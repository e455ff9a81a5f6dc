#include "menu/MenuScreen.h"

#include <gtest/gtest.h>

using namespace quendra;
using namespace quendra::test;

namespace {

// The pages and addresses the program shows by itself (a Support or mascot
// page, a banner's address) pass the before-navigation event like any link:
// a command runs instead of the load, and a cancelled address is not loaded.
TEST(OwnNavigation, PagesTheProgramShowsPassThePageCommandHandlerFirst) {
    TestDisc disc;
    const std::string root = DiscPaths(disc.root()).currentDirectoryText();
    struct Case {
        std::string pendingUrl;
        std::string effects;
        bool terminated;
    };
    const Case cases[] = {
        {root + "engine\\tapir.html", "navigate \"" + root + "engine\\tapir.html\"\n", false},
        {root + "engine\\gomovie_intro.avi", "navigate \"" + root + "engine\\gomovie_intro.avi\"\n",
         false},
        {"http://example.com/x.html", "navigate \"http://example.com/x.html\"\n", false},
        {root + "engine\\COMMAND_EXIT", "", true},
        {root + "engine\\command_help", "", false},
        {root + "engine\\claunch_Exes\\Setup.sh", "shell \"" + root + "exes/setup.sh\"\n", false},
        {root + "engine\\topbrow_next.html", "", false},
        {"http://topbrow_next.html", "", false},
        // Only the disc's own pages carry commands.
        {root + "..\\engine\\command_exit", "navigate \"" + root + "..\\engine\\command_exit\"\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pendingUrl);
        MenuScreen m(disc);
        m.framesUntilIdle();
        m.log.str("");
        m.st().pendingUrl = c.pendingUrl;
        m.st().navigatePending = true;
        m.frames();
        EXPECT_EQ(m.log.str(), c.effects);
        EXPECT_EQ(m.platform.terminated(), c.terminated);
        EXPECT_FALSE(m.st().navigatePending);
    }
}

} // namespace
