#include "discimage/FolderRecords.h"

#include "discimage/IsoBytes.h"

#include <algorithm>

namespace quendra {

namespace {

// A record's fixed part ends with the identifier's length byte.
constexpr size_t kFixedBytes = 33;

} // namespace

std::optional<std::vector<FolderRecord>> folderRecords(std::string_view bytes, size_t maxRecords) {
    using iso::byteAt;
    std::vector<FolderRecord> records;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t sectorEnd =
            std::min(bytes.size(), (at / iso::kSectorBytes + 1) * iso::kSectorBytes);
        const size_t length = byteAt(bytes, at);
        const size_t identifierLength = at + kFixedBytes <= sectorEnd ? byteAt(bytes, at + 32) : 0;
        if (length < kFixedBytes || at + length > sectorEnd ||
            kFixedBytes + identifierLength > length) {
            at = sectorEnd;
            continue;
        }
        if (records.size() == maxRecords)
            return std::nullopt;
        const std::string_view record = bytes.substr(at, length);
        FolderRecord parsed;
        parsed.identifier = record.substr(kFixedBytes, identifierLength);
        parsed.flags = byteAt(record, 25);
        parsed.lsn = iso::le32(record, 2) + byteAt(record, 1);
        parsed.size = iso::le32(record, 10);
        // An identifier of even length is followed by a padding byte.
        const size_t systemUse =
            std::min(length, kFixedBytes + identifierLength + (identifierLength % 2 == 0 ? 1 : 0));
        parsed.systemUse = record.substr(systemUse);
        records.push_back(parsed);
        at += length;
    }
    return records;
}

} // namespace quendra
