#pragma once

#include "program/CommandLine.h"

#include <filesystem>

namespace quendra {

// The disc folder to open: the one asked for, else the built-in demo disc
// (beside the program in the build tree, or in the installed data folder).
std::filesystem::path discFolder(const Options& options);

} // namespace quendra
