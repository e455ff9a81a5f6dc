#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// The steps of a path once '/' and '\' separate its parts, "." and empty
// parts are dropped and each ".." takes back the part before it.
struct PathSteps {
    // The parts that remain, in order.
    std::vector<std::string> parts;
    // How many ".." found no part to take back: the path climbs that many
    // folders above the one it starts from.
    int climbs = 0;
    // Whether the path spells ".." anywhere, climbing or not.
    bool stepsBack = false;
};
PathSteps walkPath(std::string_view path);

// Whether a path starts with a drive letter and its colon ("c:", "D:\x").
bool isDriveSpec(std::string_view path);

// Whether a relative path ("a/../b", with '/' or '\') climbs above the
// folder it starts from.
inline bool climbsAboveStart(std::string_view path) {
    return walkPath(path).climbs > 0;
}

// Whether a file of this machine lies in `folder` once every symbolic link
// and ".." of both is resolved: what a disc names may lead nowhere else.
bool liesWithin(const std::filesystem::path& file, const std::filesystem::path& folder);

// Turns the paths that the disc data and the program spell (Windows style,
// any letter case, relative to the disc root or on a drive letter) into files
// on this machine. ISO 9660 discs mount in upper or lower case, so every
// component is matched without regard to case; an exact match is preferred.
//
//   "engine\images\panels.dxg"   -> <disc root>/engine/images/panels.dxg
//   "c:/editorstation.txt"       -> <drive c>/editorstation.txt
//   "/abs/path"                  -> matched component by component from "/"
//
// Drive c: is $QUENDRA_DRIVE_C when set, else ~/.local/share/quendra/drive_c;
// any other letter X is $QUENDRA_DRIVE_X and unusable when that is unset.
class DiscPaths {
  public:
    explicit DiscPaths(std::filesystem::path discRoot);

    const std::filesystem::path& root() const { return root_; }

    // The text the system joins names to: the disc root with a trailing "/",
    // like the root of a drive, so that joined names are valid paths.
    std::string currentDirectoryText() const;

    // The existing file or folder the path names, or nothing.
    std::optional<std::filesystem::path> resolveExisting(std::string_view spelled) const;

    // Where a file of that name is to be written: existing folders and an
    // existing file are matched without regard to case; a missing last
    // component keeps the spelling given. Nothing when a folder is missing.
    std::optional<std::filesystem::path> resolveForWrite(std::string_view spelled) const;

    bool exists(std::string_view spelled) const { return resolveExisting(spelled).has_value(); }

    // The folder a drive letter stands for, if any.
    static std::optional<std::filesystem::path> driveRoot(char letter);

  private:
    struct Split {
        std::filesystem::path base;
        std::vector<std::string> components;
    };
    std::optional<Split> split(std::string_view spelled) const;

    std::filesystem::path root_;
};

} // namespace quendra
