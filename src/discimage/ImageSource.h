#pragma once

#include <cdio/iso9660.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace quendra {

// An opened disc image: an ISO 9660 file of 2048-byte sectors, or raw CD
// sectors (a .bin alone, or the data track of a .cue, .nrg or .toc image),
// whose sector layout libiso9660 finds.
class ImageSource {
  public:
    // Throws Error "<image> is not a disc image: <why>".
    static std::unique_ptr<ImageSource> open(const std::filesystem::path& image);
    // Takes over an image libiso9660 opened from a file of `length` bytes.
    ImageSource(iso9660_t* iso, uint64_t length, bool raw);
    ~ImageSource();
    ImageSource(const ImageSource&) = delete;
    ImageSource& operator=(const ImageSource&) = delete;

    // Reads `count` 2048-byte sectors from `lsn`; false when any is unreadable.
    bool readSectors(uint32_t lsn, uint32_t count, char* out) const;
    // No sector of the image lies at or past this one. Raw sectors are larger
    // than 2048 bytes, so the bound holds for both layouts.
    uint64_t sectorLimit() const { return length_ / 2048; }

    // The volume identifier, trailing blanks removed.
    const std::string& volumeIdentifier() const { return volumeIdentifier_; }
    // The length in bytes of the file holding the image's sectors.
    uint64_t imageSize() const { return length_; }

  private:
    iso9660_t* iso_;
    uint64_t length_;
    // Whether the sectors are raw CD sectors rather than 2048-byte ones.
    bool raw_;
    std::string volumeIdentifier_;
};

} // namespace quendra
