#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quendra {

// The volume label and serial number a program of the disc sees on its CD
// drive, as Wine reads them from `.windows-label` and `.windows-serial` in
// the folder the drive stands for.
struct DiscLabel {
    std::string label;
    // Eight lowercase hex digits ("1a2b3c4d").
    std::string serial;

    friend bool operator==(const DiscLabel&, const DiscLabel&) = default;
};

// The serial Windows gave a CD: the bytes of its primary volume descriptor
// (sector 16, 2048 bytes) summed by their place in each 4-byte group, each
// sum kept to a byte, the fourth sum the serial's high byte. Nothing is
// derived when `descriptor` is not a whole sector.
std::string serialOfVolumeDescriptor(std::string_view descriptor);

// A stable serial for a disc without a volume descriptor: a 32-bit FNV-1a
// hash of its label.
std::string serialOfLabel(std::string_view label);

// The label of a disc kept as a folder: the folder's own name ("/" gives "CDROM").
std::string folderLabel(const std::filesystem::path& folder);

// Writes `.windows-label` and `.windows-serial` into `folder` (each one line),
// unless they already say the same; throws Error when they cannot be written.
void writeDiscLabel(const std::filesystem::path& folder, const DiscLabel& label);

} // namespace quendra
