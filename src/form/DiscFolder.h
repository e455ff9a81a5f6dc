#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quendra {

// Why `folder` cannot be opened as a disc, as one line for the user
// ("/tmp/x is not a disc: engine/data/discdata.qdx is missing"), or nothing
// when it can. The disc data file makes a folder a disc: without it nothing
// can start. Names are matched without regard to letter case, as the
// program reads them.
std::optional<std::string> notADiscMessage(const std::filesystem::path& folder);

} // namespace quendra
