#include "discimage/OpenDisc.h"

#include "common/FolderDisc.h"
#include "discimage/DiscImage.h"

namespace quendra {

std::unique_ptr<DiscFileAccess> openDisc(const std::filesystem::path& folderOrImage) {
    std::error_code ec;
    if (std::filesystem::is_directory(folderOrImage, ec))
        return std::make_unique<FolderDisc>(DiscPaths(folderOrImage));
    return DiscImage::open(folderOrImage);
}

} // namespace quendra
