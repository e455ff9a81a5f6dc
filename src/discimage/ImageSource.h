#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quendra {

// One directory record of the image's file system, as libcdio reads it.
struct ImageRecord {
    // The name as libcdio gives it (Joliet or Rock Ridge name when there is
    // one, else the plain ISO 9660 name with its version); the image's own
    // lookups need it spelled so.
    std::string recordedName;
    // The name the disc's files are known by.
    std::string name;
    bool folder = false;
    uint32_t lsn = 0;
    uint32_t size = 0;
};

// An opened disc image read through libcdio: a plain ISO 9660 file, or a CD
// image (.cue/.bin, .nrg, .toc) holding an ISO 9660 data track.
class ImageSource {
  public:
    // Throws Error "<image> is not a disc image: <why>".
    static std::unique_ptr<ImageSource> open(const std::filesystem::path& image);
    virtual ~ImageSource() = default;

    // The root folder's record.
    virtual ImageRecord root() const = 0;
    // The records of the folder at `recordedPath` (recorded names joined by
    // '/', "" for the root) without "." and "..", or nothing when libcdio
    // cannot read it.
    virtual std::optional<std::vector<ImageRecord>>
    readFolder(const std::string& recordedPath) const = 0;
    // Reads `count` 2048-byte sectors from `lsn`; false when any is unreadable.
    virtual bool readSectors(uint32_t lsn, uint32_t count, char* out) const = 0;
    // No sector of the image lies at or past this one.
    virtual uint64_t sectorLimit() const = 0;

    // The volume identifier, trailing blanks removed.
    const std::string& volumeIdentifier() const { return volumeIdentifier_; }
    // The length in bytes of the file holding the image's sectors.
    uint64_t imageSize() const { return imageSize_; }

  protected:
    std::string volumeIdentifier_;
    uint64_t imageSize_ = 0;
};

} // namespace quendra
