#pragma once

#include "discimage/DataTrack.h"
#include "discimage/ImageBytes.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace quendra {

// Reads the 2048 bytes of user data of a data track's sectors straight from
// the file holding them (or a compressed image's decoded bytes), where its
// sheet places the track.
class TrackReader {
  public:
    // Nothing when the file cannot be opened.
    static std::unique_ptr<TrackReader> open(const std::filesystem::path& file,
                                             const DataTrackPlace& place);
    TrackReader(std::shared_ptr<const ImageBytes> bytes, const DataTrackPlace& place);
    ~TrackReader();
    TrackReader(const TrackReader&) = delete;
    TrackReader& operator=(const TrackReader&) = delete;

    // Reads `count` sectors from disc address `lsn` (the track's first
    // sector being at its place's address); false when any lies outside the
    // track or cannot be read.
    bool read(uint32_t lsn, uint32_t count, char* out) const;
    // The disc address of the track's first sector.
    uint64_t address() const { return address_; }
    // The track's sectors that the file holds whole.
    uint64_t sectors() const { return sectors_; }
    uint64_t fileLength() const { return fileLength_; }
    const SectorLayout& layout() const { return layout_; }

  private:
    std::shared_ptr<const ImageBytes> bytes_;
    uint64_t fileLength_;
    uint64_t offset_;
    uint64_t address_;
    SectorLayout layout_;
    uint64_t sectors_;
};

} // namespace quendra
