#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace quendra {

// The bytes a track's sectors are read from: a file as it lies, or the data
// a compressed image holds once decoded.
class ImageBytes {
  public:
    virtual ~ImageBytes() = default;
    // Reads `count` bytes from byte `at`; false when any lies past the end or
    // cannot be read.
    virtual bool read(uint64_t at, char* out, size_t count) const = 0;
    virtual uint64_t length() const = 0;
};

// A regular file's bytes, or nothing when it cannot be opened or is not a
// regular file.
std::unique_ptr<ImageBytes> fileImageBytes(const std::filesystem::path& file);

} // namespace quendra
