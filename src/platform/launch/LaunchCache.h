#pragma once

#include "common/DiscFileAccess.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quendra {

// Where the files of a disc image are copied so that they can be started: a
// program cannot run inside an image. Each disc has a folder of its own under
// $XDG_CACHE_HOME/quendra (~/.cache/quendra when unset), named by the image's
// volume identifier and size ("GAMEVOLT37-681574400"), in which the copied
// files keep the disc's layout and spelling:
//
//   ~/.cache/quendra/GAMEVOLT37-681574400/COURIER/SETUP.EXE
//
// A program brings the whole top-level folder that holds it (its installer
// reads the files beside it); a document or a file at the disc root comes
// alone. A copy is made in a temporary folder beside it and renamed into
// place when complete, so an interrupted copy is never taken for a finished
// one, and a finished one is used again.
std::filesystem::path launchCacheRoot(std::string_view volumeIdentifier, uint64_t imageSize);

// What must be copied for `entry` (a file or folder of the disc) to open: its
// top-level folder when it is a program, else the entry alone. `head` is the
// file's first bytes, which tell a native program ("#!", ELF).
std::string launchUnit(const DiscEntry& entry, std::string_view head);

// Whether a file's name is that of a Windows program (.exe .com .bat .msi).
bool isWindowsProgramName(std::string_view name);

// Whether a file's first bytes are those of a native program.
bool startsAsNativeProgram(std::string_view head);

// Progress of a copy: bytes copied, bytes in all, the file being copied.
struct CopyProgress {
    std::atomic<uint64_t> done{0};
    uint64_t total = 0;
    std::atomic<bool> cancelled{false};
};

// Copies `unit` (a path of the disc as it spells it) with everything below it
// to `cacheRoot`/`unit`, as described above; native programs are made
// executable. Answers whether the copy is in place: false when it was
// cancelled or a file could not be read or written (the temporary folder is
// then removed, and `failure` says why).
bool copyLaunchUnit(const DiscFileAccess& disc, const std::string& unit,
                    const std::filesystem::path& cacheRoot, CopyProgress& progress,
                    std::string& failure);

// The bytes `unit` holds in all (files below a folder included).
uint64_t launchUnitSize(const DiscFileAccess& disc, const std::string& unit);

} // namespace quendra
