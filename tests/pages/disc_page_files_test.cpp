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

    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"/engine/loading.html", "page"},
        {"/ENGINE/LOADING.HTML", "page"},
        {"/engine/images/a%20b.gif", "gif"},
        {"/engine/alias.html", "page"},
        {"/engine/missing.html", std::nullopt},
        {"/engine/images", std::nullopt},
        {"/", std::nullopt},
        {"/engine/escape.txt", std::nullopt},
        {"/engine/../../outside/secret.txt", std::nullopt},
        {"/engine/%2E%2E/%2E%2E/outside/secret.txt", std::nullopt},
        {"/engine%5C..%5C..%5Coutside%5Csecret.txt", std::nullopt},
        {"/" + (top / "outside/secret.txt").string(), std::nullopt},
        {"/%2F" + (top / "outside/secret.txt").string().substr(1), std::nullopt},
        {"/%5Cetc%5Cpasswd", std::nullopt},
        {"/c:/secret.txt", std::nullopt},
        {"/c%3A/secret.txt", std::nullopt},
    };
    for (const auto& [path, bytes] : cases)
        EXPECT_EQ(readDiscPageFile(disc, path), bytes) << path;
    ::unsetenv("QUENDRA_DRIVE_C");
    fs::remove_all(top);
}

} // namespace
