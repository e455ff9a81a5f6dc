#pragma once

#include <cstdint>

namespace quendra {

// The 12 bytes a raw data sector starts with.
inline constexpr uint8_t kCdSyncPattern[12] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff,
                                               0xff, 0xff, 0xff, 0xff, 0xff, 0x00};

// Puts back what a CD codec left out of a raw sector because it can be
// worked out again: the 12-byte sync pattern and the P and Q parity (the
// Reed-Solomon product code over the header and data). `sector` is 2352
// bytes. A mode 2 sector's parity is that of its bytes with a zero header.
void restoreSyncAndEcc(uint8_t* sector);

} // namespace quendra
