#pragma once

#include "program/CommandLine.h"

#include <ostream>

namespace quendra {

// `quendra installed [--json]`: first settles the launches whose Wine has
// ended (see settlePendingInstalls), then lists every recorded program as
// tab-separated lines or one JSON array. A damaged record is named on `err`,
// kept, and makes the exit status 1.
int runInstalledCommand(const Options& options, std::ostream& out, std::ostream& err);

// Settles what launches since the last start installed, saying problems on
// `err`; the window calls it as it starts.
void settleInstalls(std::ostream& err);

} // namespace quendra
