#pragma once

#include "launch/DosBoxConfig.h"

#include <filesystem>
#include <string>

namespace quendra {

// Where the configuration of one DOS program of a disc is written: a file of
// Quendra's own under $XDG_CACHE_HOME/quendra/dosbox, so that nothing is
// written to the user's DOSBox settings.
std::filesystem::path dosBoxConfigFile(const DosBoxLaunch& launch);

// Starts DOSBox on the program (see dosBoxConfig) without waiting for it.
// Answers "" when it started, else why not (DOSBox missing, the configuration
// unwritable).
std::string startDosBox(const DosBoxLaunch& launch, std::string_view kind);

} // namespace quendra
