#pragma once

#include "common/DiscFileAccess.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace quendra {

// Room left on a file system: bytes and files (inodes) this user may take.
struct FreeSpace {
    uint64_t bytes = 0;
    uint64_t files = 0;
};
using FreeSpaceProbe = std::function<FreeSpace(const std::filesystem::path&)>;

// The room statvfs reports for the file system holding `folder`.
FreeSpace freeSpaceOf(const std::filesystem::path& folder);

// Progress of readying a copy: bytes checked or copied, bytes in all (known
// once the unit's files are listed), whether a finished copy is being checked
// rather than a new one made.
struct CopyProgress {
    std::atomic<uint64_t> done{0};
    std::atomic<uint64_t> total{0};
    std::atomic<bool> checking{false};
    std::atomic<bool> cancelled{false};
};

// One copy to ready: which unit of the disc (a path as the disc spells it,
// kWholeDisc for every file of it), into which disc folder of the launch
// cache (see LaunchCache.h), from which image.
struct LaunchCopyOrder {
    std::string unit;
    std::filesystem::path discFolder;
    std::string imageDigest;
    // No copy writes more than the image holds.
    uint64_t imageBytes = 0;
    // The copy's files and folders are left read-only, as on a CD (native
    // programs keep their execute bits).
    bool readOnly = false;
    FreeSpaceProbe freeSpace = freeSpaceOf;
};

// Readies the unit's copy at unitDiscRoot(order.discFolder, order.unit):
//  - the cache folder, the disc's folder and everything in a finished copy
//    must be this user's own (see CacheFolders.h), else nothing is started;
//  - what copies cut short left in the cache, in any disc's folder, is swept
//    first (see CacheSweep.h);
//  - the unit's files are listed through a bounded walk (see CopyWalk.h);
//  - a finished copy is reused when its manifest, its files on disk and their
//    bytes all match the image, else it is removed and made again;
//  - a new copy first checks that the file system has room for it, is made
//    in a temporary folder beside it (held locked, so no sweep takes it) with
//    its manifest, synced once, and renamed into place, so an interrupted
//    copy is never taken for a finished one; native programs are made
//    executable;
//  - a stale or unfinished copy is removed whole, read-only folders and all.
// Answers whether the copy is in place; false when it was cancelled, or
// `failure` says why it cannot be.
bool readyLaunchCopy(const DiscFileAccess& disc, const LaunchCopyOrder& order,
                     CopyProgress& progress, std::string& failure);

} // namespace quendra
