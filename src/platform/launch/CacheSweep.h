#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quendra {

// The launch cache's temporary folders and files, and the sweep that removes
// those a Quendra killed mid-work (or a machine that lost power) left
// behind: a whole-disc copy cut short would otherwise hold its hundreds of
// megabytes for good.
//
// Who may sweep what is told by flock(2) locks, which the system lets go of
// when a process ends, however it ends. A copy is made in a `.partial-XXXXXX`
// folder of its disc's folder and a stale copy is removed through a
// `.stale-XXXXXX` one (see LaunchCopy.h); the process using such a folder
// holds a lock on it all the while, so a sweep that gets that lock itself
// knows the folder is a leftover. The label files of the stand-in roots of
// Wine's drives are written through temporary files beside them (see
// writeFileSafely); their writers hold a lock on the folder while they write.
// On a file system without flock no lock is taken and nothing is swept.

inline constexpr std::string_view kPartialCopy = ".partial-";
inline constexpr std::string_view kStaleCopy = ".stale-";

// An exclusive lock on a folder, waiting while a sweep of it runs; let go
// when it goes.
class FolderLock {
  public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    friend class HeldFolder;
    int fd_;
};

// A new temporary folder `parent/<prefix>XXXXXX`, held locked while the
// object lives; throws Error when it cannot be made. The folder itself stays
// when the object goes: its user removes it or renames it into place.
class HeldFolder {
  public:
    HeldFolder(const std::filesystem::path& parent, std::string_view prefix);
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::optional<FolderLock> lock_;
};

// Removes what cut-short work left in the launch cache `base` (one folder per
// disc, beside the drives' folder): the temporary folders in every disc's
// folder, and the temporary files in the drives' stand-in roots, that no live
// process holds. It reads a listing of
// each of those folders and no deeper unless it removes something. Only
// what is Quendra's own (see CacheFolders.h) and named as Quendra names its
// temporaries is touched, and no link is followed. It never fails: what
// cannot be removed now is left for the next sweep, with one line on stderr.
void sweepLaunchCache(const std::filesystem::path& base);

} // namespace quendra
