#pragma once

#include <filesystem>

namespace quendra {

// Launch copies and the Wine prefix are started from, so only their owner
// may have written them: a folder of the cache, or the prefix's, is ours when it is a real folder
// (no link), owned by this user and writable by nobody else; so is every entry of a copy. Each
// check throws Error naming the entry and what is wrong with it.

// Makes `folder` (only this user may use it) when it is missing, then checks it.
void makeOwnFolder(const std::filesystem::path& folder);

// Checks a folder that must exist.
void requireOwnFolder(const std::filesystem::path& folder);

// Checks `folder` and every entry below it: no links, nothing of another
// owner, nothing others may write.
void requireOwnTree(const std::filesystem::path& folder);

// Removes a folder of ours and everything in it, read-only folders too (a
// copy made as a CD is sealed); links in it go, what they point at stays.
// Answers what stopped the removal, if anything.
std::error_code removeTree(const std::filesystem::path& folder);

} // namespace quendra
