#pragma once

#include "Manifest.h"
#include "common/DiscFileAccess.h"
#include "formats/Picture.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quendra::dxgtool {

// The items of an image-list file; errors carry the system's texts.
std::vector<PictureItemData> readListFile(const std::filesystem::path& file);
// The same for an image-list file inside a disc image (or a disc folder).
std::vector<PictureItemData> readListFile(const DiscFileAccess& disc, std::string_view file);

// One line per item: index, name, picture, pattern size, skip, flags, colour.
std::string listText(const std::vector<PictureItemData>& items);

// Writes each item's picture as "<index>-<name>.png" ("<index>.png" for an
// unnamed item) into `dir`, and a "manifest.txt" that packs the files back
// into the same list. Answers the names of the files written, one a line.
std::string extractItems(const std::vector<PictureItemData>& items,
                         const std::filesystem::path& dir);

// The items a manifest describes, their picture files taken relative to
// `baseDir`.
std::vector<PictureItemData> packItems(const std::vector<ManifestEntry>& entries,
                                       const std::filesystem::path& baseDir);

} // namespace quendra::dxgtool
