#include "discimage/TrackReader.h"

#include "discimage/CdLayout.h"

#include <algorithm>

namespace quendra {

namespace {

constexpr uint32_t kUserBytes = iso::kSectorBytes;

} // namespace

std::unique_ptr<TrackReader> TrackReader::open(const std::filesystem::path& file,
                                               const DataTrackPlace& place) {
    std::shared_ptr<const ImageBytes> bytes = fileImageBytes(file);
    if (!bytes)
        return nullptr;
    return std::make_unique<TrackReader>(std::move(bytes), place);
}

TrackReader::TrackReader(std::shared_ptr<const ImageBytes> bytes, const DataTrackPlace& place)
    : bytes_(std::move(bytes)), fileLength_(bytes_->length()), offset_(place.offset),
      address_(place.address), layout_(place.layout) {
    const uint64_t held = fileLength_ > offset_ && layout_.sectorBytes >= kUserBytes
                              ? (fileLength_ - offset_) / layout_.sectorBytes
                              : 0;
    sectors_ = std::min(held, place.sectors.value_or(held));
}

TrackReader::~TrackReader() = default;

bool TrackReader::read(uint32_t lsn, uint32_t count, char* out) const {
    if (lsn < address_ || lsn - address_ + uint64_t(count) > sectors_)
        return false;
    const uint64_t first = offset_ + (lsn - address_) * layout_.sectorBytes;
    if (layout_.sectorBytes == kUserBytes)
        return bytes_->read(first, out, size_t(count) * kUserBytes);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = first + uint64_t(i) * layout_.sectorBytes + layout_.payloadOffset;
        if (!bytes_->read(at, out + size_t(i) * kUserBytes, kUserBytes))
            return false;
    }
    return true;
}

} // namespace quendra
