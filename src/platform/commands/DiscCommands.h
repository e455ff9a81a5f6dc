#pragma once

#include "program/CommandLine.h"

#include <ostream>

namespace quendra {

// `quendra check [DISC]`: checks the folder or image (see runCheck); a disc
// that cannot be opened exits 2 with one line on `err`.
int runCheckCommand(const Options& options, std::ostream& out, std::ostream& err);

// `quendra titles [--json] DISC...`: the titles of every disc, as tab-separated
// lines or one JSON array (see Titles.h). A disc that cannot be opened gives
// one line on `err` and exit status 2; the others are still listed.
int runTitlesCommand(const Options& options, std::ostream& out, std::ostream& err);

} // namespace quendra
