#pragma once

#include "common/DiscFileAccess.h"

#include <string>
#include <string_view>

namespace quendra {

// What the page view is served for the path of a disc page address
// ("/engine/images/a%20b.gif", still escaped): a page, a picture, a frame or a
// script's request.
struct DiscPageFile {
    enum class Kind {
        Served,
        // No file of the disc has that path.
        Missing,
        // The path would lead off the disc: a drive letter, an absolute path,
        // any "..", or a symbolic link of a folder disc that points out of it.
        Refused,
    };
    Kind kind = Kind::Missing;
    std::string bytes;
};
DiscPageFile readDiscPageFile(const DiscFileAccess& disc, std::string_view escapedPath);

} // namespace quendra
