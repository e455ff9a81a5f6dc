#pragma once

#include "discimage/CdLayout.h"

#include <cstdint>
#include <string_view>

namespace quendra::iso {

// A run of sectors holding a file's bytes or a folder's records.
struct Extent {
    uint32_t lsn = 0;
    uint32_t size = 0;
};

inline uint8_t byteAt(std::string_view bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]);
}

// The little-endian half of a both-endian 32-bit field (the caller has
// checked that its four bytes lie inside `bytes`).
inline uint32_t le32(std::string_view bytes, size_t at) {
    return uint32_t(byteAt(bytes, at)) | uint32_t(byteAt(bytes, at + 1)) << 8 |
           uint32_t(byteAt(bytes, at + 2)) << 16 | uint32_t(byteAt(bytes, at + 3)) << 24;
}

// The big-endian 32-bit field of a path table's big-endian copy.
inline uint32_t be32(std::string_view bytes, size_t at) {
    return uint32_t(byteAt(bytes, at)) << 24 | uint32_t(byteAt(bytes, at + 1)) << 16 |
           uint32_t(byteAt(bytes, at + 2)) << 8 | uint32_t(byteAt(bytes, at + 3));
}

} // namespace quendra::iso
