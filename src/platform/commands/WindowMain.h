#pragma once

#include "common/DiscFileAccess.h"
#include "program/CommandLine.h"

namespace quendra {

// `quendra [DISC]`: the program in its window, on the opened disc.
int runWindow(const Options& options, const DiscFileAccess& disc, int argc, char** argv);

} // namespace quendra
