#include "discimage/RootInPlace.h"

#include "discimage/FolderRecords.h"
#include "discimage/IsoBytes.h"
#include "discimage/TrackReader.h"

#include <cstdint>
#include <string>

namespace quendra {

namespace {

constexpr uint32_t kPrimaryDescriptorSector = 16;
// The root folder's record inside the primary volume descriptor.
constexpr size_t kDescriptorRootRecord = 156;
// A sector holds at most this many records of 34 bytes.
constexpr size_t kMostRecordsInSector = iso::kSectorBytes / 34;

} // namespace

bool rootInPlace(const TrackReader& track) {
    std::string descriptor(iso::kSectorBytes, '\0');
    if (track.address() + kPrimaryDescriptorSector > UINT32_MAX ||
        !track.read(uint32_t(track.address() + kPrimaryDescriptorSector), 1, descriptor.data()))
        return false;
    const uint32_t root = iso::le32(descriptor, kDescriptorRootRecord + 2) +
                          iso::byteAt(descriptor, kDescriptorRootRecord + 1);
    std::string sector(iso::kSectorBytes, '\0');
    if (!track.read(root, 1, sector.data()))
        return false;
    const auto records = folderRecords(sector, kMostRecordsInSector);
    return records && records->size() >= 2 && (*records)[0].self() && (*records)[0].lsn == root &&
           (*records)[1].parent();
}

} // namespace quendra
