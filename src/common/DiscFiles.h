#pragma once

#include "common/DiscFileAccess.h"
#include "common/DiscPaths.h"

#include <optional>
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

// Writes a file of the disc as writeDiscFileSafely does, when the disc is a
// folder of this machine; a disc image is read-only: "Cannot create file %s".
void writeDiscFileSafely(const DiscFileAccess& disc, std::string_view spelled,
                         std::string_view bytes);

// The text the system joins the disc's names to, like the root of a drive:
// the folder's path with a trailing "/"; for a disc image the image file's
// path with a trailing "/", as if it were mounted there. A name joined to it
// is read through the disc file access from after that text.
std::string currentDirectoryText(const DiscFileAccess& disc);

// The same two steps on a plain path of this machine: the one way a whole
// file is read. readFileIfPresent answers nothing where readFileBytes
// throws, for a file that may well not be there.
std::string readFileBytes(const std::filesystem::path& file, std::string_view nameForErrors);
std::optional<std::string> readFileIfPresent(const std::filesystem::path& file);
void writeFileSafely(const std::filesystem::path& file, std::string_view bytes,
                     std::string_view nameForErrors);

// Whether `name` is that of the temporary file writeFileSafely writes beside
// a file (".NAME.XXXXXX"), which only a write cut short leaves behind.
bool isSafeWriteTemporary(std::string_view name);

} // namespace quendra
