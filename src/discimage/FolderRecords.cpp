#include "discimage/FolderRecords.h"

#include <algorithm>

namespace quendra {

namespace {

constexpr size_t kFixedBytes = iso::kRecordFixedBytes;

} // namespace

iso::Extent recordExtent(std::string_view record) {
    return {iso::le32(record, iso::kRecordExtent) +
                iso::byteAt(record, iso::kRecordAttributeSectors),
            iso::le32(record, iso::kRecordSize)};
}

std::optional<std::vector<FolderRecord>> folderRecords(std::string_view bytes, size_t maxRecords) {
    using iso::byteAt;
    std::vector<FolderRecord> records;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t sectorEnd =
            std::min(bytes.size(), (at / iso::kSectorBytes + 1) * iso::kSectorBytes);
        const size_t length = byteAt(bytes, at);
        const size_t identifierLength =
            at + kFixedBytes <= sectorEnd ? byteAt(bytes, at + iso::kRecordIdentifierLength) : 0;
        if (length < kFixedBytes || at + length > sectorEnd ||
            kFixedBytes + identifierLength > length) {
            at = sectorEnd;
            continue;
        }
        const std::string_view record = bytes.substr(at, length);
        // An associated file (a Macintosh resource fork) shares its name
        // with the file it goes with, and is no file of the folder.
        if ((byteAt(record, iso::kRecordFlags) & iso::kFlagAssociated) != 0) {
            at += length;
            continue;
        }
        if (records.size() == maxRecords)
            return std::nullopt;
        FolderRecord parsed;
        parsed.identifier = record.substr(kFixedBytes, identifierLength);
        parsed.flags = byteAt(record, iso::kRecordFlags);
        const iso::Extent extent = recordExtent(record);
        parsed.lsn = extent.lsn;
        parsed.size = extent.size;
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
