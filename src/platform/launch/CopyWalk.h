#pragma once

#include "common/DiscFileAccess.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace quendra {

// One entry of a copy: its disc path (names joined by '/'), whether it is a
// folder, and its length.
struct CopyEntry {
    std::string path;
    bool folder = false;
    uint64_t size = 0;

    friend bool operator==(const CopyEntry&, const CopyEntry&) = default;
};

// How far a walk goes before it takes the disc for damaged. No disc of the
// time comes near: ISO 9660 nests 8 levels, a CD holds some ten thousand files.
struct WalkLimits {
    size_t depth = 64;
    size_t entries = 250000;
    // The bytes the image holds: a disc cannot hold more than itself.
    uint64_t bytes = UINT64_MAX;
};

// The entries a copy of `unit` brings: the unit itself (when it is a file or
// a folder other than the root) and everything below it, each folder before
// its contents, in the disc's sorted order. Throws Error with a clear message
// when the unit is missing, the walk passes a limit (a folder that holds
// itself ends it there), the files claim more bytes than the image holds
// (records sharing one extent count each time), or an entry's name could
// write outside the copy. Ends early, with what it has, when `cancelled` is set.
std::vector<CopyEntry> collectCopyEntries(const DiscFileAccess& disc, const std::string& unit,
                                          const WalkLimits& limits,
                                          const std::atomic<bool>& cancelled);

} // namespace quendra
