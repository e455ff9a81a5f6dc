#pragma once

#include "discimage/IsoBytes.h"

#include <cstdint>
#include <optional>

namespace quendra {

class ImageSource;

// The roots of the file system's trees, from its volume descriptors.
struct VolumeDescriptors {
    // The ISO 9660 tree, which Rock Ridge names extend.
    iso::Extent primaryRoot;
    // The tree of Joliet names, when the image has one.
    std::optional<iso::Extent> jolietRoot;
};

// Reads the volume descriptors from the data track's sector 16 up to their
// terminator.
// Nothing when there is no primary volume descriptor.
std::optional<VolumeDescriptors> readVolumeDescriptors(const ImageSource& source);

} // namespace quendra
