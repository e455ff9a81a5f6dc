#pragma once

#include "common/DiscFileAccess.h"

#include <filesystem>
#include <memory>

namespace quendra {

// The disc at `location`, a folder or a disc image, ready to start: its disc
// data file is there. Throws Error with one line for the user naming
// `location` as given: "X is not a disc: no such file or folder", "X is not a
// disc image: <why>" (an unreadable image, a cue sheet whose bin is missing,
// a truncated image), "X is not a disc: engine/data/discdata.qdx is missing".
std::unique_ptr<DiscFileAccess> openDiscToStart(const std::filesystem::path& location);

} // namespace quendra
