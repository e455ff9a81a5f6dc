/*
 * Holds the non-virtual queries and default readers, all built on find or readFile. The queries
 * ask find once, and readStart and readChunks read the whole file.
 */
#include "common/DiscFileAccess.h"

namespace quendra {

bool DiscFileAccess::isFile(std::string_view spelled) const {
    const auto entry = find(spelled);
    return entry && !entry->folder;
}

bool DiscFileAccess::isFolder(std::string_view spelled) const {
    const auto entry = find(spelled);
    return entry && entry->folder;
}

std::optional<uint64_t> DiscFileAccess::fileSize(std::string_view spelled) const {
    const auto entry = find(spelled);
    if (!entry || entry->folder)
        return std::nullopt;
    return entry->size;
}

std::string DiscFileAccess::readStart(std::string_view spelled, size_t count) const {
    std::string bytes = readFile(spelled);
    if (bytes.size() > count)
        bytes.resize(count);
    return bytes;
}

void DiscFileAccess::readChunks(std::string_view spelled, const ChunkTaker& take) const {
    // The file goes over as one piece, so take's answer about going on has nothing left to stop.
    take(readFile(spelled));
}

} // namespace quendra
