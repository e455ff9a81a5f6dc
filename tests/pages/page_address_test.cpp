#include "pages/PageAddress.h"
#include "pages/PageCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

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
        EXPECT_EQ(ownNavigationAddress(address, kDisc), reported) << address;
}

// Local files the page view may load: those of the disc once every link and
// ".." is resolved, also when the disc root is itself reached through a link.
TEST(IsDiscFile, OnlyTheDiscsOwnFilesAfterLinksAndDotDotAreResolved) {
    const fs::path top =
        fs::temp_directory_path() / ("quendra-discfile-" + std::to_string(::getpid()));
    fs::remove_all(top);
    fs::create_directories(top / "disc/engine");
    fs::create_directories(top / "disc2");
    fs::create_directories(top / "outside");
    std::ofstream(top / "disc/engine/page.html") << "page";
    std::ofstream(top / "outside/secret.txt") << "secret";
    std::ofstream(top / "disc2/x.txt") << "x";
    fs::create_symlink("../../outside/secret.txt", top / "disc/engine/out.txt");
    fs::create_symlink("page.html", top / "disc/engine/in.html");
    fs::create_symlink(top / "disc", top / "linked-disc");

    struct Case {
        fs::path file;
        bool allowed;
    };
    const Case cases[] = {
        {top / "disc/engine/page.html", true},
        {top / "disc/engine/missing.png", true},
        {top / "disc", true},
        {top / "disc/engine/in.html", true},
        {top / "linked-disc/engine/page.html", true},
        {top / "disc/engine/out.txt", false},
        {top / "disc/../outside/secret.txt", false},
        {top / "disc/engine/../../outside/secret.txt", false},
        {top / "disc2/x.txt", false},
        {top / "outside/secret.txt", false},
        {"/etc/passwd", false},
    };
    for (const DiscPaths& disc : {DiscPaths(top / "disc"), DiscPaths(top / "linked-disc")})
        for (const Case& c : cases)
            EXPECT_EQ(isDiscFile(c.file, disc), c.allowed) << c.file << " on " << disc.root();
    fs::remove_all(top);
}

} // namespace
