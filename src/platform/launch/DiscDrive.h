#pragma once

#include "launch/DiscLabel.h"

#include <filesystem>
#include <string_view>

namespace quendra {

class DiscImage;

// The folders a Wine drive of the disc points at lie under
// $XDG_CACHE_HOME/quendra/drives (~/.cache/quendra/drives): one per disc,
// holding the disc's files and the `.windows-label` and `.windows-serial`
// that give the drive its label and serial.
std::filesystem::path discDrivesFolder();

// Whether a drive's folder is one of those: a letter Quendra may take back.
bool isOwnDriveFolder(const std::filesystem::path& folder);

// The label of a disc kept as a folder: the volume label of the device
// mounted there (as /dev/disk/by-label names it), else the folder's name;
// its serial is derived from the label.
DiscLabel folderDiscLabel(const std::filesystem::path& folder);

// The label of a disc image: its volume identifier; its serial comes from its
// primary volume descriptor.
DiscLabel imageDiscLabel(const DiscImage& image);

// The stand-in root of a folder disc, which is often read-only: links to each
// of the disc's top-level files and folders, and the label files. Made or
// brought up to date on each call; throws Error when it cannot be written.
std::filesystem::path folderDiscDrive(const std::filesystem::path& disc, const DiscLabel& label);

// Where the whole-disc copy of an image lies (see copyWholeDisc).
std::filesystem::path imageDiscDrive(const DiscImage& image);

} // namespace quendra
