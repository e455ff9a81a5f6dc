#pragma once

#include "common/DiscFileAccess.h"

#include <optional>
#include <string>
#include <string_view>

namespace quendra {

// The bytes of the disc file that the path of a disc page address names
// ("/engine/images/a%20b.gif", still escaped), for the page view: a page, a
// picture, a frame or a script's request. Nothing when the path names no file
// of the disc, or would lead off it: a drive letter, an absolute path, any
// "..", or a symbolic link of a folder disc that points out of the folder.
std::optional<std::string> readDiscPageFile(const DiscFileAccess& disc,
                                            std::string_view escapedPath);

} // namespace quendra
