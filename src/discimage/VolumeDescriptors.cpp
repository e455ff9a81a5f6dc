#include "discimage/VolumeDescriptors.h"

#include "discimage/ImageSource.h"
#include "discimage/IsoBytes.h"

#include <string>

namespace quendra {

namespace {

constexpr uint32_t kFirstDescriptor = 16;
// A disc has a handful of descriptors; a set without a terminator ends here.
constexpr uint32_t kMaxDescriptors = 64;

constexpr uint8_t kPrimary = 1;
constexpr uint8_t kSupplementary = 2;
constexpr uint8_t kTerminator = 255;

// The root folder's record inside a primary or supplementary descriptor.
constexpr size_t kRootRecord = 156;
// The escape sequences naming the character set of a supplementary one.
constexpr size_t kEscapes = 88;

iso::Extent rootOf(std::string_view descriptor) {
    return {iso::le32(descriptor, kRootRecord + 2), iso::le32(descriptor, kRootRecord + 10)};
}

// Joliet's escape sequences "%/@", "%/C" and "%/E" name UCS-2 levels 1 to 3.
bool namesJoliet(std::string_view descriptor) {
    const std::string_view escapes = descriptor.substr(kEscapes, 32);
    for (const char level : {'@', 'C', 'E'})
        if (escapes.find(std::string{'%', '/', level}) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

std::optional<VolumeDescriptors> readVolumeDescriptors(const ImageSource& source) {
    std::optional<iso::Extent> primary;
    std::optional<iso::Extent> joliet;
    std::string sector(iso::kSectorBytes, '\0');
    for (uint32_t n = 0; n < kMaxDescriptors; ++n) {
        if (!source.readSectors(source.volumeStart() + kFirstDescriptor + n, 1, sector.data()))
            break;
        const std::string_view descriptor = sector;
        if (descriptor.substr(1, 5) != "CD001")
            break;
        const uint8_t type = iso::byteAt(descriptor, 0);
        if (type == kTerminator)
            break;
        if (type == kPrimary && !primary)
            primary = rootOf(descriptor);
        else if (type == kSupplementary && !joliet && namesJoliet(descriptor))
            joliet = rootOf(descriptor);
    }
    if (!primary)
        return std::nullopt;
    return VolumeDescriptors{*primary, joliet};
}

} // namespace quendra
