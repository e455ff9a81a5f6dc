#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// The mount points a mount table lists (the text of /proc/self/mounts: device,
// mount point, type, ... a line), in its order, their octal escapes ("\040"
// for a blank) decoded.
std::vector<std::filesystem::path> mountPoints(std::string_view table);

// The device a mount table mounts at `point` ("/dev/sr0"), or nothing.
std::optional<std::string> mountSource(std::string_view table, const std::filesystem::path& point);

// The text of the mount table: /proc/self/mounts, or the file
// $QUENDRA_MOUNTS names (for tests).
std::string mountTable();

// The cover disc mounted on this machine: the mount point holding
// engine/data/discdata.qdx (in any letter case) that the table lists last,
// the most recently mounted. The table is /proc/self/mounts, or the file
// $QUENDRA_MOUNTS names (for tests). Nothing when no disc is mounted.
std::optional<std::filesystem::path> mountedCoverDisc();

} // namespace quendra
