#pragma once

#include "common/DiscPaths.h"

#include <string>
#include <string_view>

namespace quendra {

// Reads the whole file a disc path names. The error names the file as it was
// spelled: "Cannot open file %s".
std::string readDiscFile(const DiscPaths& paths, std::string_view spelled);

// Replaces the file a disc path names with `bytes`: written to a temporary file
// in the same folder, flushed, then renamed over the old one, so a failed or
// interrupted write never leaves a truncated file. A symbolic link is written
// through to its target and stays a link. Where the folder takes no new file
// but the file may be written, the file is overwritten in place. A file that
// may not be written, or cannot be made: "Cannot create file %s".
void writeDiscFileSafely(const DiscPaths& paths, std::string_view spelled, std::string_view bytes);

// The same two steps on a plain path of this machine.
std::string readFileBytes(const std::filesystem::path& file, std::string_view nameForErrors);
void writeFileSafely(const std::filesystem::path& file, std::string_view bytes,
                     std::string_view nameForErrors);

} // namespace quendra
