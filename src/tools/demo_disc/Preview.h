#pragma once

#include <filesystem>

namespace quendra::demodisc {

// Pictures a disc's menu screen at rest with the block `slot` open (0: the
// feature), the title strip unfolded and the rollover box down under the
// second tile, and saves the visible 792 x 573 as PNG. A rough stand-in for
// the program's frame, for people to judge the artwork by eye.
void writePreview(const std::filesystem::path& disc, const std::filesystem::path& output, int slot);

} // namespace quendra::demodisc
