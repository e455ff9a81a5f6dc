#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace quendra {

// Whether Debian's DOSBox mounts a cue sheet as it is (imgmount -t iso): its
// cue reader takes only AUDIO, MODE1/2048, MODE1/2352, MODE2/2336 and
// MODE2/2352 tracks, and finds a FILE only by its name as written (an
// absolute path) or beside the sheet, never by a Windows path. `exists`
// tells whether a file of this machine exists.
bool dosBoxMountsCueSheet(std::string_view sheet, const std::filesystem::path& sheetFolder,
                          const std::function<bool(const std::filesystem::path&)>& exists);

} // namespace quendra
