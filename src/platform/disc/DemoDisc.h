#pragma once

#include "program/CommandLine.h"

#include <filesystem>
#include <ostream>

namespace quendra {

// The built-in demo disc's folder: beside the program in the build tree, or
// in the installed data folder.
std::filesystem::path demoDiscFolder();

// The disc to open: the folder or image asked for; else a cover disc
// mounted on this machine (named on `notes`, as the user did not name it);
// else the built-in demo disc.
std::filesystem::path discLocation(const Options& options, std::ostream& notes);

} // namespace quendra
