#include "discimage/RootInPlace.h"

#include "discimage/FolderRecords.h"
#include "discimage/TrackReader.h"
#include "discimage/VolumeDescriptors.h"

#include <cstdint>
#include <string>

namespace quendra {

bool rootInPlace(const TrackReader& track) {
    std::string descriptor(iso::kSectorBytes, '\0');
    if (track.address() + iso::kVolumeDescriptorSector > UINT32_MAX ||
        !track.read(uint32_t(track.address() + iso::kVolumeDescriptorSector), 1, descriptor.data()))
        return false;
    const uint32_t root = descriptorRoot(descriptor).lsn;
    std::string sector(iso::kSectorBytes, '\0');
    if (!track.read(root, 1, sector.data()))
        return false;
    const auto records = folderRecords(sector, iso::kRecordsPerSector);
    return records && records->size() >= 2 && (*records)[0].self() && (*records)[0].lsn == root &&
           (*records)[1].parent();
}

} // namespace quendra
