#pragma once

#include "discimage/IsoBytes.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quendra {

// One directory record of a folder's extent, pointing into the bytes it was
// read from.
struct FolderRecord {
    // The file identifier as recorded: ISO 9660 bytes, or UCS-2 big-endian
    // in a Joliet tree. "." and ".." are the single bytes 0 and 1.
    std::string_view identifier;
    uint8_t flags = 0;
    // Where the data starts (after any extended attribute record) and how
    // many bytes it holds.
    uint32_t lsn = 0;
    uint32_t size = 0;
    // The system use area after the identifier, where Rock Ridge keeps its
    // entries.
    std::string_view systemUse;

    bool folder() const { return (flags & iso::kFlagFolder) != 0; }
    // The file goes on in the next record (a file of several extents).
    bool continues() const { return (flags & iso::kFlagContinues) != 0; }
    bool self() const { return identifier.size() == 1 && identifier[0] == '\0'; }
    bool parent() const { return identifier.size() == 1 && identifier[0] == '\1'; }
};

// Where a directory record's data starts (after its extended attribute
// record, which comes first in its extent) and how many bytes it holds. The
// caller has checked that the record's fixed part lies inside `record`.
iso::Extent recordExtent(std::string_view record);

// The records of a folder's extent, in the order they are written, without
// associated files (resource forks beside the files they go with). A record
// never crosses a sector; a zero length byte ends the records of its sector,
// and so does a record whose lengths do not fit it. Nothing when the folder
// holds more than `maxRecords` records.
std::optional<std::vector<FolderRecord>> folderRecords(std::string_view bytes, size_t maxRecords);

} // namespace quendra
