#pragma once

#include "launch/DosBoxSetup.h"

#include <filesystem>
#include <string>

namespace quendra {

// Where the configuration of one DOS program of a disc is written: a file of
// Quendra's own under $XDG_CACHE_HOME/quendra/dosbox, so that nothing is
// written to the user's DOSBox settings.
std::filesystem::path dosBoxConfigFile(const DosBoxSetup& setup);

// Starts DOSBox on the program (see dosboxConfiguration) without waiting for
// it; `kind` says what the program is, for the message when DOSBox is missing.
// Answers "" when it started, else why not (DOSBox missing, the configuration
// unwritable).
std::string startDosBox(const DosBoxSetup& setup, std::string_view kind);

} // namespace quendra
