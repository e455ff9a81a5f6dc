#include "pages/PageAddress.h"
#include "pages/PageCommands.h"

#include <gtest/gtest.h>

using namespace quendra;

namespace {

const DiscPaths kDisc("/home/u/disc");

TEST(PageViewAddress, DiscFilesFromDiscPagesLoseTheSchemeAndTheRootSlash) {
    struct Case {
        const char* url;
        bool fromDiscPage;
        const char* address;
    };
    const Case cases[] = {
        {"file:///home/u/disc/engine/command_exit", true, "home/u/disc/engine/command_exit"},
        {"file:///home/u/disc/engine/claunch_exes/tapir%20game.sh", true,
         "home/u/disc/engine/claunch_exes/tapir game.sh"},
        {"file:///home/u/disc/engine/command_exit#top", true,
         "home/u/disc/engine/command_exit#top"},
        {"file:///home/u/disc/engine/page.html?a=%2F", true, "home/u/disc/engine/page.html?a=%2F"},
        {"file:///home/u/disc/", true, "home/u/disc/"},
        // Everything else is reported as its URL.
        {"file:///home/u/disc/engine/command_exit", false,
         "file:///home/u/disc/engine/command_exit"},
        {"file:///home/u/discs/engine/command_exit", true,
         "file:///home/u/discs/engine/command_exit"},
        {"file:///home/u/engine/command_exit", true, "file:///home/u/engine/command_exit"},
        {"file:///home/u/disc/engine/..%2F..%2Fx/claunch_a", true,
         "file:///home/u/disc/engine/..%2F..%2Fx/claunch_a"},
        {"file://host/home/u/disc/engine/command_exit", true,
         "file://host/home/u/disc/engine/command_exit"},
        {"http://example.com/command_exit", true, "http://example.com/command_exit"},
        {"about:blank", true, "about:blank"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageViewAddress(c.url, c.fromDiscPage, kDisc), c.address) << c.url;
}

// The links of pages directly in engine/ put their command word where the
// handler looks for it, whatever the length of the disc root's path.
TEST(PageViewAddress, LinksOfEnginePagesPlaceTheWordAtItsPosition) {
    for (const char* root : {"/", "/cd", "/home/u/disc", "/media/user/GAMEVOLT_37"}) {
        DiscPaths disc(root);
        std::string url = "file://" + disc.currentDirectoryText() + "engine/claunch_Exes/Game.sh";
        PageCommand command =
            FindPageCommand(pageViewAddress(url, true, disc), disc.currentDirectoryText().size());
        EXPECT_EQ(command.name, "claunch") << root;
        EXPECT_EQ(command.argument, "exes/game.sh") << root;
    }
}

TEST(PageViewAddress, DiscFileUrlsAndDiscPageAddresses) {
    EXPECT_TRUE(isDiscFileUrl("file:///home/u/disc/engine/loading.html", kDisc));
    EXPECT_TRUE(isDiscFileUrl("file:///home/u/disc", kDisc));
    EXPECT_FALSE(isDiscFileUrl("file:///home/u/disc2/loading.html", kDisc));
    EXPECT_FALSE(isDiscFileUrl("https://home/u/disc/loading.html", kDisc));
    EXPECT_FALSE(isDiscFileUrl("", kDisc));

    EXPECT_TRUE(isDiscPageAddress("home/u/disc/engine/", kDisc));
    EXPECT_FALSE(isDiscPageAddress("home/u/disc/../x/", kDisc));
    EXPECT_FALSE(isDiscPageAddress("home/u/disc2/engine/", kDisc));
    EXPECT_FALSE(isDiscPageAddress("/home/u/disc/engine/", kDisc));
    EXPECT_FALSE(isDiscPageAddress("file:///home/u/disc/engine/", kDisc));
}

} // namespace
