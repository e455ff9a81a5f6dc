#pragma once

#include "platform/launch/CopyWalk.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// The manifest of a launch copy: which image (by its digest) and which unit
// it was copied from, and every entry copied, one a line:
//
//   quendra launch copy 1
//   image 3f9c0a...
//   unit COURIER
//   folder COURIER
//   file 70000 COURIER/DATA/LEVELS.DAT
//
// Paths are written last on their line, with '%', DEL and control
// characters as %XX. A copy is reused only when its manifest reads exactly
// as the one its image gives now.
std::string manifestText(std::string_view imageDigest, std::string_view unit,
                         const std::vector<CopyEntry>& entries);

// The folders a unit lies in ("A" and "A/B" for "A/B/C"), which a copy makes
// before the unit's own entries.
std::vector<std::string> enclosingFolders(std::string_view unit);

// What a copy's folder of files holds, found on disk (no links followed): each
// entry's path below `files` ('/' between names), whether it is a folder, its
// length; sorted by path.
std::vector<CopyEntry> entriesOnDisk(const std::filesystem::path& files);

// The entries a finished copy holds on disk: the unit's, with its enclosing
// folders, sorted by path as entriesOnDisk gives them.
std::vector<CopyEntry> expectedOnDisk(std::string_view unit, const std::vector<CopyEntry>& entries);

} // namespace quendra
