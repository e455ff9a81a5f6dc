#pragma once

#include "discimage/CdLayout.h"

#include <cstdint>

// The facts of MAME's CHD format that its reader's parts share.
namespace quendra::chd {

// A CD CHD's unit is a frame: a sector's 2352 bytes, then its 96 of subcode.
constexpr uint32_t kSectorBytes = cd::kRawSectorBytes;
constexpr uint32_t kSubcodeBytes = cd::kSubchannelBytes;
constexpr uint32_t kFrameBytes = kSectorBytes + kSubcodeBytes;
// No CD comes near this many frames (under 100 minutes is 450,000), nor
// any of its tracks, pregaps or postgaps.
constexpr uint64_t kMaxFrames = 1'000'000;

// A four-letter tag (of a codec or a metadata entry) as the file stores it.
constexpr uint32_t tagOf(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 |
           uint32_t(uint8_t(text[2])) << 8 | uint32_t(uint8_t(text[3]));
}

// The file's numbers are big-endian, of `count` bytes.
inline uint64_t bigEndian(const uint8_t* bytes, unsigned count) {
    uint64_t value = 0;
    for (unsigned i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

} // namespace quendra::chd
