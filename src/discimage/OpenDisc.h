#pragma once

#include "common/DiscFileAccess.h"

#include <filesystem>
#include <memory>

namespace quendra {

// The disc a path given by the user stands for: a folder is a folder disc,
// any other file is opened as a disc image. Throws Error
// "<path> is not a disc image: <why>" when it is neither.
std::unique_ptr<DiscFileAccess> openDisc(const std::filesystem::path& folderOrImage);

} // namespace quendra
