#include "common/FolderDisc.h"
#include "pages/DiscPageFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

using namespace quendra;

namespace {

// What the page view is served for a disc page address's path: the disc's
// own files, found as the program finds them, and nothing else of the
// machine however the path is spelled or escaped.
TEST(ReadDiscPageFile, ServesTheDiscsFilesAndNothingElse) {
    const fs::path top =
        fs::temp_directory_path() / ("quendra-pagefiles-" + std::to_string(::getpid()));
    fs::remove_all(top);
    fs::create_directories(top / "disc/ENGINE/Images");
    fs::create_directories(top / "outside");
    fs::create_directories(top / "drive_c");
    std::ofstream(top / "disc/ENGINE/Loading.html") << "page";
    std::ofstream(top / "disc/ENGINE/Images/a b.gif") << "gif";
    std::ofstream(top / "outside/secret.txt") << "secret";
    std::ofstream(top / "drive_c/secret.txt") << "secret";
    fs::create_symlink("../../outside/secret.txt", top / "disc/ENGINE/escape.txt");
    fs::create_symlink("Loading.html", top / "disc/ENGINE/alias.html");
    ::setenv("QUENDRA_DRIVE_C", (top / "drive_c").c_str(), 1);
    const FolderDisc disc{DiscPaths(top / "disc")};

    using Kind = DiscPageFile::Kind;
    struct Case {
        std::string path;
        Kind kind;
        std::string bytes;
    };
    const Case cases[] = {
        {"/engine/loading.html", Kind::Served, "page"},
        {"/ENGINE/LOADING.HTML", Kind::Served, "page"},
        {"/engine/images/a%20b.gif", Kind::Served, "gif"},
        {"/engine/alias.html", Kind::Served, "page"},
        {"/engine/missing.html", Kind::Missing, ""},
        {"/engine/images", Kind::Missing, ""},
        {"/", Kind::Refused, ""},
        {"/engine/escape.txt", Kind::Refused, ""},
        {"/engine/../../outside/secret.txt", Kind::Refused, ""},
        {"/engine/%2E%2E/%2E%2E/outside/secret.txt", Kind::Refused, ""},
        {"/engine%5C..%5C..%5Coutside%5Csecret.txt", Kind::Refused, ""},
        {"/" + (top / "outside/secret.txt").string(), Kind::Refused, ""},
        {"/%2F" + (top / "outside/secret.txt").string().substr(1), Kind::Refused, ""},
        {"/%5Cetc%5Cpasswd", Kind::Refused, ""},
        {"/c:/secret.txt", Kind::Refused, ""},
        {"/c%3A/secret.txt", Kind::Refused, ""},
    };
    for (const Case& c : cases) {
        const DiscPageFile file = readDiscPageFile(disc, c.path);
        EXPECT_EQ(file.kind, c.kind) << c.path;
        EXPECT_EQ(file.bytes, c.bytes) << c.path;
    }
    ::unsetenv("QUENDRA_DRIVE_C");
    fs::remove_all(top);
}

} // namespace
