#include "discimage/DiscImage.h"
#include "discimage/ImageSource.h"
#include "discimage/IsoBytes.h"

#include <algorithm>
#include <cstring>

namespace quendra {

namespace {

using iso::kSectorBytes;
// All path tables and folders read for one identity, however many a damaged
// image claims.
constexpr uint64_t kMaxIdentityBytes = 64u << 20;

void appendNumber(std::string& out, uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out += char(value >> (8 * i));
}

// Reads the sectors holding `bytes` bytes from `lsn`, or nothing when they
// lie past the image's end, cannot be read, or would pass `budget` (which
// they are taken from).
std::string readExtent(const ImageSource& source, uint32_t lsn, uint64_t bytes, uint64_t& budget) {
    const uint64_t sectors = iso::sectorsFor(bytes);
    if (sectors == 0 || uint64_t(lsn) + sectors > source.sectorLimit() ||
        sectors * kSectorBytes > budget)
        return {};
    budget -= sectors * kSectorBytes;
    std::string data(sectors * kSectorBytes, '\0');
    if (!source.readSectors(lsn, uint32_t(sectors), data.data()))
        return {};
    data.resize(bytes);
    return data;
}

// The extents of the folders a little-endian path table lists.
std::vector<uint32_t> folderExtents(const std::string& table) {
    std::vector<uint32_t> extents;
    for (size_t at = 0; at + 8 <= table.size();) {
        const size_t nameLength = static_cast<unsigned char>(table[at]);
        if (nameLength == 0)
            break;
        extents.push_back(iso::le32(table, at + 2));
        at += 8 + nameLength + (nameLength % 2);
    }
    return extents;
}

// A folder's records: its first record ("." itself) gives its length.
void appendFolder(std::string& out, const ImageSource& source, uint32_t lsn, uint64_t& budget) {
    const std::string first = readExtent(source, lsn, kSectorBytes, budget);
    if (first.empty() || iso::byteAt(first, 0) <= iso::kRecordFixedBytes)
        return;
    const uint64_t size = std::min(iso::le32(first, iso::kRecordSize), iso::kMaxFolderBytes);
    appendNumber(out, lsn);
    out += readExtent(source, lsn, size, budget);
}

} // namespace

std::string DiscImage::identity() const {
    std::string out = "quendra image identity 1\n";
    appendNumber(out, source_->imageSize());
    appendNumber(out, source_->volumeIdentifier().size());
    out += source_->volumeIdentifier();
    uint64_t budget = kMaxIdentityBytes;
    std::vector<std::string> descriptors;
    for (uint32_t n = 0; n < iso::kMaxVolumeDescriptors; ++n) {
        std::string sector =
            readExtent(*source_, source_->volumeStart() + iso::kVolumeDescriptorSector + n,
                       kSectorBytes, budget);
        if (sector.empty() || sector.compare(1, 5, "CD001") != 0)
            break;
        const unsigned char type = static_cast<unsigned char>(sector[0]);
        out += sector;
        if (type == 255)
            break;
        descriptors.push_back(std::move(sector));
    }
    std::vector<uint32_t> folders;
    for (const std::string& descriptor : descriptors) {
        const unsigned char type = static_cast<unsigned char>(descriptor[0]);
        if (type != 1 && type != 2)
            continue;
        const uint32_t size =
            std::min(iso::le32(descriptor, iso::kPathTableBytesOffset), iso::kMaxPathTableBytes);
        const std::string little =
            readExtent(*source_, iso::le32(descriptor, iso::kLittlePathTableOffset), size, budget);
        out += little;
        out += readExtent(*source_, iso::be32(descriptor, iso::kBigPathTableOffset), size, budget);
        if (type == 1)
            folders = folderExtents(little);
    }
    for (const uint32_t lsn : folders)
        appendFolder(out, *source_, lsn, budget);
    return out;
}

} // namespace quendra
