#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quendra {

class ImageSource;

// What a record's Rock Ridge entries say about it.
struct RockRidgeFields {
    // Any Rock Ridge entry was found.
    bool present = false;
    // The name of the file on the machine that wrote the disc (NM).
    std::optional<std::string> name;
    // A folder moved away from its place to keep the tree 8 levels deep
    // (RE); it is shown where the CL entry pointing at it stands instead.
    bool relocated = false;
    // The sector of a moved folder this record stands for (CL).
    std::optional<uint32_t> childLink;
};

// How many bytes to skip at the start of each record's system use area,
// when the root folder's "." record announces System Use entries (SP);
// nothing when it does not.
std::optional<size_t> systemUseSkip(std::string_view rootSelfSystemUse);

// Reads the entries of a record's system use area, following its
// continuation areas (CE) through `source`.
RockRidgeFields rockRidgeFields(std::string_view systemUse, size_t skip, const ImageSource& source);

} // namespace quendra
