#include "discimage/RockRidge.h"

#include "discimage/ImageSource.h"
#include "discimage/IsoBytes.h"

namespace quendra {

namespace {

// A record's entries rarely need one continuation area; a chain longer than
// this, or an area larger than this, is damage.
constexpr int kMaxContinuations = 8;
constexpr uint64_t kMaxContinuationBytes = 8 * iso::kSectorBytes;

struct Continuation {
    uint32_t lsn = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
};

// Reads the entries of one area; returns where its entries go on, if they do.
std::optional<Continuation> readEntries(std::string_view area, RockRidgeFields& fields) {
    std::optional<Continuation> next;
    size_t at = 0;
    while (at + 4 <= area.size()) {
        const size_t length = iso::byteAt(area, at + 2);
        if (length < 4 || at + length > area.size())
            break;
        const std::string_view entry = area.substr(at, length);
        const std::string_view signature = entry.substr(0, 2);
        at += length;
        if (signature == "ST")
            break;
        if (signature == "CE" && length >= 28) {
            next = Continuation{iso::le32(entry, 4), iso::le32(entry, 12), iso::le32(entry, 20)};
        } else if (signature == "NM" && length >= 5) {
            fields.present = true;
            // The "." and ".." flags name no file.
            if ((iso::byteAt(entry, 4) & 0x06) == 0)
                fields.name = fields.name.value_or("") + std::string(entry.substr(5));
        } else if (signature == "RE") {
            fields.present = true;
            fields.relocated = true;
        } else if (signature == "CL" && length >= 12) {
            fields.present = true;
            fields.childLink = iso::le32(entry, 4);
        } else if (signature == "PX" || signature == "RR" || signature == "ER" ||
                   signature == "TF" || signature == "SL" || signature == "PN") {
            fields.present = true;
        }
    }
    return next;
}

} // namespace

std::optional<SystemUseEntries> systemUseEntries(std::string_view rootSelfSystemUse) {
    // A CD-ROM XA disc's records start their system use area with the XA
    // record, and the SP entry follows that.
    const std::string_view area = rootSelfSystemUse;
    const bool xa =
        area.size() >= iso::kXaRecordBytes && area.substr(iso::kXaSignatureOffset, 2) == "XA";
    const size_t at = xa ? iso::kXaRecordBytes : 0;
    if (area.size() < at + 7 || area.substr(at, 2) != "SP" || iso::byteAt(area, at + 2) < 7 ||
        iso::byteAt(area, at + 4) != 0xBE || iso::byteAt(area, at + 5) != 0xEF)
        return std::nullopt;
    return SystemUseEntries{at, iso::byteAt(area, at + 6)};
}

RockRidgeFields rockRidgeFields(std::string_view systemUse, size_t skip,
                                const ImageSource& source) {
    RockRidgeFields fields;
    if (skip >= systemUse.size())
        return fields;
    std::optional<Continuation> next = readEntries(systemUse.substr(skip), fields);
    std::string buffer;
    for (int followed = 0; next && followed < kMaxContinuations; ++followed) {
        const uint64_t end = uint64_t(next->offset) + next->length;
        if (end > kMaxContinuationBytes)
            break;
        const uint32_t sectors = uint32_t(iso::sectorsFor(end));
        buffer.assign(size_t(sectors) * iso::kSectorBytes, '\0');
        if (!source.readSectors(next->lsn, sectors, buffer.data()))
            break;
        next = readEntries(std::string_view(buffer).substr(next->offset, next->length), fields);
    }
    return fields;
}

} // namespace quendra
