#pragma once

#include <filesystem>

namespace quendra::demodisc {

// Writes the whole demo disc below `root` (created if missing): disc data,
// background, image lists, banner GIFs, pages, readmes, programs and
// README.txt. The same bytes every time. Needs a QGuiApplication for fonts.
// Throws std::runtime_error when a file cannot be written.
void makeDemoDisc(const std::filesystem::path& root);

} // namespace quendra::demodisc
