#pragma once

#include "common/DiscFileAccess.h"
#include "program/CommandLine.h"

namespace quendra {

// `quendra --headless --script FILE`: the core on a virtual clock with no
// window. Exit status 0 when the script ran, 2 when it could not.
int runHeadless(const Options& options, const DiscFileAccess& disc, int argc, char** argv);

} // namespace quendra
