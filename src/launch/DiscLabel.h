#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quendra {

// The volume label and serial number a program of the disc sees on its CD
// drive, as Wine reads them from `.windows-label` and `.windows-serial` in
// the folder the drive stands for.
inline constexpr std::string_view kLabelFile = ".windows-label";
inline constexpr std::string_view kSerialFile = ".windows-serial";

struct DiscLabel {
    std::string label;
    uint32_t serial = 0;

    friend bool operator==(const DiscLabel&, const DiscLabel&) = default;
};

// The serial Windows gave a CD: the bytes of its primary volume descriptor
// (sector 16, 2048 bytes) summed by their place in each 4-byte group, each
// sum kept to a byte, the fourth sum the serial's high byte. Nothing when
// `descriptor` is not a whole sector.
std::optional<uint32_t> serialOfVolumeDescriptor(std::string_view descriptor);

// A stable serial for a disc without a volume descriptor: a 32-bit FNV-1a
// hash of its label.
uint32_t serialOfLabel(std::string_view label);

// The same hash as eight hex digits, to name a file after a text.
std::string hashName(std::string_view text);

// The label of a disc kept as a folder: the folder's own name ("/" gives "CDROM").
std::string folderLabel(const std::filesystem::path& folder);

// Writes `.windows-label` and `.windows-serial` into `folder`, unless they
// already say the same; throws Error when they cannot be written.
void writeDiscLabel(const std::filesystem::path& folder, const DiscLabel& label);

} // namespace quendra
