#pragma once

#include "common/DiscFileAccess.h"

#include <optional>
#include <string>

namespace quendra {

// Why `disc` cannot be opened as a disc, as one line for the user
// ("/tmp/x is not a disc: engine/data/discdata.qdx is missing"), or nothing
// when it can. The disc data file makes a folder or an image a disc: without
// it nothing can start. Names are matched without regard to letter case, as
// the program reads them.
std::optional<std::string> notADiscMessage(const DiscFileAccess& disc);

} // namespace quendra
