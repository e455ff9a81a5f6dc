#pragma once

#include "common/DiscFileAccess.h"
#include "program/CommandLine.h"

namespace quendra {

class StopSignals;

// `quendra [DISC]`: the program in its window, on the opened disc; the stop
// signals, caught since start-up began, end it.
int runWindow(const Options& options, const DiscFileAccess& disc, StopSignals& stopSignals,
              int argc, char** argv);

} // namespace quendra
