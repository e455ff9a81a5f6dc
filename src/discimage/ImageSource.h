#pragma once

#include <cdio/iso9660.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quendra {

class TrackReader;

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

// An opened disc image: an ISO 9660 file of 2048-byte sectors, or raw CD
// sectors (a .bin alone, or the data track of a .cue, .nrg or .toc image),
// whose file system libiso9660 reads. A .ccd or .mds sheet opens the .img or
// .mdf beside it.
class ImageSource {
  public:
    // Throws Error "<image> is not a disc image: <why>".
    static std::unique_ptr<ImageSource> open(const std::filesystem::path& image);
    // Takes over an image libiso9660 opened from a file of `length` bytes.
    ImageSource(iso9660_t* iso, uint64_t length, bool raw);
    ~ImageSource();
    ImageSource(const ImageSource&) = delete;
    ImageSource& operator=(const ImageSource&) = delete;

    // The root folder's record.
    ImageRecord root() const;
    // The records of the folder at `recordedPath` (recorded names joined by
    // '/', "" for the root) without "." and "..", or nothing when libiso9660
    // cannot read it.
    std::optional<std::vector<ImageRecord>> readFolder(const std::string& recordedPath) const;
    // Reads `count` 2048-byte sectors of the data track from `lsn`; false
    // when any is unreadable.
    bool readSectors(uint32_t lsn, uint32_t count, char* out) const;
    // No sector of the data track lies at or past this one: the track's end
    // where a sheet places it, else the file's length in 2048-byte sectors
    // (raw sectors are larger, so the bound holds for both layouts).
    uint64_t sectorLimit() const;
    // From now on, sectors are read where the image's sheet places its data
    // track rather than where libiso9660 found it.
    void readFrom(std::unique_ptr<TrackReader> track);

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
    std::unique_ptr<TrackReader> track_;
};

} // namespace quendra
