#pragma once

#include "common/DiscFileAccess.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quendra {

class DiscImage;

// Where the files of a disc image are copied so that they can be started: a
// program cannot run inside an image. The cache lives in
// $XDG_CACHE_HOME/quendra (~/.cache/quendra when unset). Each disc has a
// folder of its own, named by what the image is rather than what it claims:
// its volume identifier for people, then a digest of the image's identity
// (see DiscImage::identity), so two images never share a folder however alike
// their identifiers:
//
//   ~/.cache/quendra/GAMEVOLT_37-3f9c0a.../COURIER-81d2.../files/COURIER/SETUP.EXE
//
// In it, each copy (a unit: one entry of the disc with everything below it,
// or the whole disc) has a folder of its own, holding the copied files in the
// disc's layout and spelling below `files`, and a `manifest` naming them (see
// LaunchCopy.h).
std::filesystem::path launchCacheBase();

// The folders of the cache beside the discs' own: the stand-in roots of
// Wine's drives (see DiscDrive.h) and Wine's server sockets.
inline constexpr std::string_view kDrivesFolder = "drives";
// The folder confined Wine programs find their server's sockets in (see
// ConfinedLaunch::wineServerFolder).
inline constexpr std::string_view kWineServerFolder = "wineserver";

// The disc's folder in the cache.
std::filesystem::path discCacheFolder(const std::filesystem::path& base,
                                      std::string_view volumeIdentifier,
                                      std::string_view imageDigest);

// The hex SHA-256 of the image's identity.
std::string imageDigest(const DiscImage& image);

// The unit that stands for the whole disc.
inline constexpr std::string_view kWholeDisc = "";

// The folder of one unit's copy in the disc's folder, and the folder in it
// that stands for the disc root.
std::filesystem::path unitFolder(const std::filesystem::path& discFolder, std::string_view unit);
std::filesystem::path unitDiscRoot(const std::filesystem::path& discFolder, std::string_view unit);

// What must be copied for `entry` (a file or folder of the disc) to open: its
// top-level folder when it is a native program, else the entry alone. `head`
// is the file's first bytes (see startsLikeNativeProgram). Windows and DOS
// programs never come here: they get the whole disc, or DOSBox mounts the
// image.
std::string launchUnit(const DiscEntry& entry, std::string_view head);

} // namespace quendra
