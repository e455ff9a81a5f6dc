#pragma once

#include "common/DiscFileAccess.h"
#include "formats/Picture.h"

#include <string_view>

namespace quendra {

// Loads a Windows bitmap file of the disc into a picture, the way a picture
// control loads one. "Cannot open file %s" when it is missing.
Picture LoadBitmapFile(const DiscFileAccess& disc, std::string_view fileName);

} // namespace quendra
