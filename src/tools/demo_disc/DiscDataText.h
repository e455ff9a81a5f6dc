#pragma once

#include "tools/demo_disc/Catalog.h"

#include <string>
#include <vector>

namespace quendra::demodisc {

// The lines of the demo disc's disc data file, Windows-1252, in file order.
// A few markers are written in mixed letter case, as hand-edited files have
// them; the lookups ignore case.
std::vector<std::string> discDataLines(const Catalog& catalog);

} // namespace quendra::demodisc
