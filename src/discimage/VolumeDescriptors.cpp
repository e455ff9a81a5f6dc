#include "discimage/VolumeDescriptors.h"

#include "discimage/FolderRecords.h"
#include "discimage/ImageSource.h"

#include <string>

namespace quendra {

namespace {

constexpr uint8_t kPrimary = 1;
constexpr uint8_t kSupplementary = 2;
constexpr uint8_t kTerminator = 255;

// Joliet's escape sequences "%/@", "%/C" and "%/E" name UCS-2 levels 1 to 3.
bool namesJoliet(std::string_view descriptor) {
    const std::string_view escapes = descriptor.substr(iso::kEscapesOffset, iso::kEscapesBytes);
    for (const char level : {'@', 'C', 'E'})
        if (escapes.find(std::string{'%', '/', level}) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

iso::Extent descriptorRoot(std::string_view descriptor) {
    return recordExtent(descriptor.substr(iso::kRootRecordOffset));
}

std::optional<VolumeDescriptors> readVolumeDescriptors(const ImageSource& source) {
    std::optional<iso::Extent> primary;
    std::optional<iso::Extent> joliet;
    std::string sector(iso::kSectorBytes, '\0');
    for (uint32_t n = 0; n < iso::kMaxVolumeDescriptors; ++n) {
        if (!source.readSectors(source.volumeStart() + iso::kVolumeDescriptorSector + n, 1,
                                sector.data()))
            break;
        const std::string_view descriptor = sector;
        if (descriptor.substr(1, 5) != "CD001")
            break;
        const uint8_t type = iso::byteAt(descriptor, 0);
        if (type == kTerminator)
            break;
        if (type == kPrimary && !primary)
            primary = descriptorRoot(descriptor);
        else if (type == kSupplementary && !joliet && namesJoliet(descriptor))
            joliet = descriptorRoot(descriptor);
    }
    if (!primary)
        return std::nullopt;
    return VolumeDescriptors{*primary, joliet};
}

} // namespace quendra
