#pragma once

#include "launch/DiscLabel.h"

#include <filesystem>
#include <string_view>

namespace quendra {

class DiscImage;

// The folders a Wine drive of the disc points at lie in the launch cache's
// `drives` folder (~/.cache/quendra/drives): one per disc, a stand-in root of
// links to the disc's top-level files and folders beside the `.windows-label`
// and `.windows-serial` that give the drive its label and serial. The disc's
// files themselves stay where they are (a folder disc) or in the launch
// cache's verified whole-disc copy (an image), untouched. A stand-in root is
// read-only, as a CD is.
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

// Where the stand-in root of a folder disc, or of an image whose launch
// cache folder is `discFolder`, lies; nothing is made.
std::filesystem::path folderDriveFolder(const std::filesystem::path& disc, const DiscLabel& label);
std::filesystem::path imageDriveFolder(const std::filesystem::path& discFolder);

// The stand-in root of a folder disc (which is often read-only, so the label
// files cannot go into it). Made or brought up to date on each call; throws
// Error when it cannot be written.
std::filesystem::path folderDiscDrive(const std::filesystem::path& disc, const DiscLabel& label);

// The stand-in root of an image's whole-disc copy, whose files are `copyRoot`
// in the launch cache's disc folder `discFolder` (see LaunchCache.h): named
// as that folder is, by the image's digest. As folderDiscDrive otherwise.
std::filesystem::path imageDiscDrive(const std::filesystem::path& copyRoot,
                                     const std::filesystem::path& discFolder,
                                     const DiscLabel& label);

} // namespace quendra
