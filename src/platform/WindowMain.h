#pragma once

#include "program/CommandLine.h"

namespace quendra {

// `quendra [DISC]`: the program in its window.
int runWindow(const Options& options, int argc, char** argv);

} // namespace quendra
