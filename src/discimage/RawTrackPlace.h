#pragma once

#include "discimage/DataTrack.h"
#include "discimage/ImageBytes.h"

#include <filesystem>
#include <optional>

namespace quendra {

// The data track of a file of raw CD sectors without a sheet (a .bin, a
// CloneCD .img, an Alcohol 120% .mdf), placed by the header of its first
// sector: its mode, and its address, which tells how many pregap sectors
// come before the disc's first track, or, for a later track (an enhanced
// CD's data track ripped alone), the disc address of the file's first
// sector, which is then the place's address (the track's INDEX 01 may lie
// after a stored pregap: the caller tells). The sectors are 2352 bytes, or
// 2448 when the sectors after the first show that each carries its 96 bytes
// of subchannel. Nothing when the file does not start with a raw mode 1 or
// mode 2 sector; throws Error with the reason when its sectors follow each
// other at both strides.
std::optional<DataTrackPlace> rawTrackPlace(const std::filesystem::path& file);

// The disc address the header of the raw sector starting at byte `at` of the
// file gives, or nothing when no raw mode 1 or mode 2 sector of the disc's
// program area starts there.
std::optional<uint64_t> rawSectorAddress(const std::filesystem::path& file, uint64_t at);
std::optional<uint64_t> rawSectorAddress(const ImageBytes& bytes, uint64_t at);

} // namespace quendra
