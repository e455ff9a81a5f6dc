#pragma once

#include "formats/Color.h"

#include <optional>
#include <string_view>

namespace quendra {

// The colour identifiers of the image-list files ("clFuchsia", "clBtnFace",
// "clNone" ...). Names match without regard to letter case.
std::optional<TColor> colorFromIdent(std::string_view name);

// The identifier of a named colour, or nothing for any other value.
std::optional<std::string_view> identFromColor(TColor color);

} // namespace quendra
