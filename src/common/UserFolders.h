#pragma once

#include <filesystem>

namespace quendra {

// A base folder of the user's, as the XDG base directory rules name it: the
// absolute path in `variable` (XDG_CACHE_HOME, XDG_DATA_HOME), else
// `belowHome` in $HOME (".cache", ".local/share"), else the temporary folder.
std::filesystem::path userBaseFolder(const char* variable, const char* belowHome);

} // namespace quendra
