#pragma once

#include "discimage/CdLayout.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quendra::rawsector {

constexpr size_t kUserBytes = iso::kSectorBytes;
constexpr size_t kRawBytes = cd::kRawSectorBytes;
// A disc's first data sector lies two seconds (150 sectors) into the track.
constexpr uint32_t kLeadInSectors = cd::kPregapSectors;

// The CD-ROM error detection code: a CRC-32 (polynomial 0x8001801B, bits
// taken least significant first, no inversion).
uint32_t edc(std::span<const uint8_t> bytes);

// A complete mode 1 sector as a CD writes it: sync pattern, header with the
// sector's minute:second:frame address and mode 1, the 2048 user bytes, EDC,
// eight zero bytes, then the P and Q Reed-Solomon parity. A negative `lba`
// is a sector of the pregap before the first track.
std::array<uint8_t, kRawBytes> mode1Sector(int32_t lba, std::span<const uint8_t, kUserBytes> user);

// A complete CD-ROM XA mode 2 form 1 sector: sync pattern, header with mode
// 2, the subheader (twice) of a data sector, the 2048 user bytes, EDC over
// subheader and user bytes, then the P and Q parity computed with the header
// taken as zero.
std::array<uint8_t, kRawBytes> mode2Form1Sector(int32_t lba,
                                                std::span<const uint8_t, kUserBytes> user);

// The 96 bytes of subchannel a drive reads raw after a sector: byte i holds
// bit i of each channel, P in its top bit down to W in its lowest. P is set
// in a pregap (index 0); Q is in mode 1, the sector's position: control and
// address mode, track, index, the time from the track's INDEX 01 (counting
// down in the pregap), a zero, the time on the disc, and the CRC of those
// ten bytes; R to W are zero. `track` and `trackStart` (the sector address
// of its INDEX 01) name the sector's track.
constexpr size_t kSubchannelBytes = cd::kSubchannelBytes;
std::array<uint8_t, kSubchannelBytes> subchannel(int32_t lba, uint8_t track, int32_t trackStart,
                                                 bool data);

// The CRC the Q subchannel ends with: CRC-16 with the polynomial 0x1021,
// starting from zero, stored inverted.
uint16_t subchannelQCrc(std::span<const uint8_t> bytes);

// Offsets of the parts of a raw mode 1 sector.
constexpr size_t kHeaderOffset = 12;
constexpr size_t kUserOffset = 16;
constexpr size_t kEdcOffset = 2064;
constexpr size_t kPParityOffset = 2076;
constexpr size_t kQParityOffset = 2248;
// And of a mode 2 form 1 sector, the rest being where mode 1 has them.
constexpr size_t kSubheaderOffset = 16;
constexpr size_t kMode2UserOffset = 24;
constexpr size_t kMode2EdcOffset = 2072;

} // namespace quendra::rawsector
