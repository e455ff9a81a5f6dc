#pragma once

#include "discimage/IsoBytes.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quendra {

class ImageSource;

// The roots of the file system's trees, from its volume descriptors.
struct VolumeDescriptors {
    // The ISO 9660 tree, which Rock Ridge names extend.
    iso::Extent primaryRoot;
    // The tree of Joliet names, when the image has one.
    std::optional<iso::Extent> jolietRoot;
};

// The extent of the root folder a primary or supplementary volume
// descriptor (a whole sector) names.
iso::Extent descriptorRoot(std::string_view descriptor);

// Reads the volume descriptors from the data track's sector 16 up to their
// terminator.
// Nothing when there is no primary volume descriptor.
std::optional<VolumeDescriptors> readVolumeDescriptors(const ImageSource& source);

} // namespace quendra
