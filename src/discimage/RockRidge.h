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

// Where System Use entries start, when the root folder's "." record
// announces them (SP), at the start of its system use area or after its
// CD-ROM XA record; nothing when it does not.
struct SystemUseEntries {
    // In the root's "." record, where the SP entry stands.
    size_t rootStart = 0;
    // In every other record, the bytes the SP entry says to skip.
    size_t skip = 0;
};
std::optional<SystemUseEntries> systemUseEntries(std::string_view rootSelfSystemUse);

// Reads the entries of a record's system use area, following its
// continuation areas (CE) through `source`.
RockRidgeFields rockRidgeFields(std::string_view systemUse, size_t skip, const ImageSource& source);

} // namespace quendra
