#pragma once

#include <cstdint>

namespace quendra {

// Puts back what a CD codec left out of a raw sector because it can be
// worked out again: the 12-byte sync pattern and the P and Q parity (the
// Reed-Solomon product code over the header and data). `sector` is 2352
// bytes. A mode 2 sector's parity is that of its bytes with a zero header.
void restoreSyncAndEcc(uint8_t* sector);

} // namespace quendra
