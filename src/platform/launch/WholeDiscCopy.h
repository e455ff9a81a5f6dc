#pragma once

#include "common/DiscFileAccess.h"
#include "launch/DiscLabel.h"
#include "platform/launch/LaunchCache.h"

#include <filesystem>
#include <string>

namespace quendra {

// Copies every file of the disc to `drive` with the label files, for a runner
// whose programs look for their other files anywhere on their CD. The copy
// is made in a temporary folder beside `drive` and renamed into place when
// complete, then made read-only as a CD is. Answers whether the copy is in
// place: false when it was cancelled or a file could not be read or written
// (the temporary folder is then removed, and `failure` says why).
bool copyWholeDisc(const DiscFileAccess& disc, const DiscLabel& label,
                   const std::filesystem::path& drive, CopyProgress& progress,
                   std::string& failure);

// The bytes the disc's files hold in all.
uint64_t wholeDiscSize(const DiscFileAccess& disc);

} // namespace quendra
