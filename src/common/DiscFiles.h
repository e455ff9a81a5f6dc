#pragma once

#include "common/DiscFileAccess.h"
#include "common/DiscPaths.h"

#include <optional>
#include <string>
#include <string_view>

namespace quendra {

// Replaces the file a disc path names with `bytes`: written to a temporary file
// in the same folder, flushed, then renamed over the old one, so a failed or
// interrupted write never leaves a truncated file. A symbolic link is written
// through to its target and stays a link. Where the folder takes no new file
// but the file may be written, the file is overwritten in place. A file that
// may not be written, or cannot be made: "Cannot create file %s".
void writeDiscFileSafely(const DiscPaths& paths, std::string_view spelled, std::string_view bytes);

// Writes a file of the disc as writeDiscFileSafely does, when the disc is a
// folder of this machine; a disc image is read-only: "Cannot create file %s".
void writeDiscFileSafely(const DiscFileAccess& disc, std::string_view spelled,
                         std::string_view bytes);

// The text the system joins the disc's names to, like the root of a drive:
// the folder's path with a trailing "/"; for a disc image the image file's
// path with a trailing "/", as if it were mounted there. A name joined to it
// is read through the disc file access from after that text.
std::string currentDirectoryText(const DiscFileAccess& disc);

// Reads the whole of a plain file of this machine, the one way a whole file
// is read: "Cannot open file %s" with `nameForErrors` when it is no file or
// cannot be read; readFileIfPresent answers nothing instead, for a file that
// may well not be there.
std::string readFileBytes(const std::filesystem::path& file, std::string_view nameForErrors);
std::optional<std::string> readFileIfPresent(const std::filesystem::path& file);
// Writes a plain file of this machine as writeDiscFileSafely does.
void writeFileSafely(const std::filesystem::path& file, std::string_view bytes,
                     std::string_view nameForErrors);

// Whether `name` is that of the temporary file writeFileSafely writes beside
// a file (".NAME.XXXXXX"), which only a write cut short leaves behind.
bool isSafeWriteTemporary(std::string_view name);

} // namespace quendra
