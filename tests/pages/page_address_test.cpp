#include "pages/PageAddress.h"
#include "pages/PageCommands.h"

#include <gtest/gtest.h>

using namespace quendra;

namespace {

const std::string kRoot = "/home/u/disc/";

TEST(PageViewAddress, DiscFilesFromDiscPagesAreReportedBelowTheRootText) {
    struct Case {
        const char* url;
        bool fromDiscPage;
        const char* address;
    };
    const Case cases[] = {
        {"quendra-disc://disc/engine/command_exit", true, "home/u/disc/engine/command_exit"},
        {"QUENDRA-DISC://disc/engine/command_exit", true, "home/u/disc/engine/command_exit"},
        {"quendra-disc://disc/engine/claunch_exes/tapir%20game.sh", true,
         "home/u/disc/engine/claunch_exes/tapir game.sh"},
        {"quendra-disc://disc/engine/command_exit#top", true,
         "home/u/disc/engine/command_exit#top"},
        {"quendra-disc://disc/engine/page.html?a=%2F", true, "home/u/disc/engine/page.html?a=%2F"},
        {"quendra-disc://disc/", true, "home/u/disc/"},
        {"quendra-disc://disc/engine/..%2F..%2Fx/claunch_a", true,
         "home/u/disc/engine/../../x/claunch_a"},
        // Everything else is reported as its URL.
        {"quendra-disc://disc/engine/command_exit", false,
         "quendra-disc://disc/engine/command_exit"},
        {"quendra-disc://other/engine/command_exit", true,
         "quendra-disc://other/engine/command_exit"},
        {"quendra-disc://discs/engine/command_exit", true,
         "quendra-disc://discs/engine/command_exit"},
        {"file:///home/u/disc/engine/command_exit", true,
         "file:///home/u/disc/engine/command_exit"},
        {"http://example.com/command_exit", true, "http://example.com/command_exit"},
        {"about:blank", true, "about:blank"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageViewAddress(c.url, c.fromDiscPage, kRoot), c.address) << c.url;
}

// The links of pages directly in engine/ put their command word where the
// handler looks for it, whatever the length of the disc root's path, for a
// folder and for an image standing for its mount point.
TEST(PageViewAddress, LinksOfEnginePagesPlaceTheWordAtItsPosition) {
    for (const char* root :
         {"/", "/cd/", "/home/u/disc/", "/media/user/GAMEVOLT_37/", "/home/u/GAMEVOLT37.iso/"}) {
        const std::string url = discPageUrl("engine/claunch_Exes/Game.sh");
        PageCommand command =
            FindPageCommand(pageViewAddress(url, true, root), std::string(root).size());
        EXPECT_EQ(command.name, "claunch") << root;
        EXPECT_EQ(command.argument, "exes/game.sh") << root;
    }
}

TEST(PageViewAddress, DiscPageUrlsAndDiscPageAddresses) {
    EXPECT_EQ(discPageUrl("engine\\Tapir Game.html"),
              "quendra-disc://disc/engine/Tapir%20Game.html");
    EXPECT_EQ(discPageUrl("a%b/\xe9"), "quendra-disc://disc/a%25b/%E9");
    EXPECT_TRUE(isDiscPageUrl("quendra-disc://disc/engine/loading.html"));
    EXPECT_TRUE(isDiscPageUrl("quendra-disc://disc"));
    EXPECT_FALSE(isDiscPageUrl("quendra-disc://disc2/loading.html"));
    EXPECT_FALSE(isDiscPageUrl("file:///home/u/disc/loading.html"));
    EXPECT_FALSE(isDiscPageUrl(""));

    EXPECT_TRUE(isDiscPageAddress("home/u/disc/engine/", kRoot));
    EXPECT_FALSE(isDiscPageAddress("home/u/disc/../x/", kRoot));
    EXPECT_FALSE(isDiscPageAddress("home/u/disc2/engine/", kRoot));
    EXPECT_FALSE(isDiscPageAddress("/home/u/disc/engine/", kRoot));
    EXPECT_FALSE(isDiscPageAddress("quendra-disc://disc/engine/", kRoot));
}

// What the program navigates to: paths joined to the root text or relative
// to the root are the disc's; anything else is not.
TEST(DiscPagePath, PathsBelowTheRootOnly) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"/home/u/disc/engine\\loading.html", "engine/loading.html"},
        {"engine/./a/../loading.html", "engine/loading.html"},
        {"/home/u/disc/engine/", "engine/"},
        {"/home/u/disc/", ""},
        {"/home/u/disc/../x.html", std::nullopt},
        {"../x.html", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\etc\\passwd", std::nullopt},
        {"c:/x.html", std::nullopt},
    };
    for (const auto& [path, below] : cases)
        EXPECT_EQ(discPagePath(path, kRoot), below) << path;
}

// The program's own navigations are reported like links of a disc page: a
// path of the disc loses its root slash, anything else keeps its form.
TEST(OwnNavigationAddress, PathsOfTheDiscAsLinksOfItsPagesAddressesUnchanged) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/disc/engine\\tapir.html", "home/u/disc/engine/tapir.html"},
        {"/home/u/disc/engine/command_exit", "home/u/disc/engine/command_exit"},
        {"engine/claunch_exes/a.sh", "home/u/disc/engine/claunch_exes/a.sh"},
        {"/home/u/disc/engine/../../x/command_exit", "file:///home/u/x/command_exit"},
        {"http://topbrow_next.html", "http://topbrow_next.html"},
        {"https://example.com/command_exit", "https://example.com/command_exit"},
    };
    for (const auto& [address, reported] : cases)
        EXPECT_EQ(ownNavigationAddress(address, kRoot), reported) << address;
}

} // namespace
