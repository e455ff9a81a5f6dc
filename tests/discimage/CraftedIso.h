#pragma once

// A small writer of ISO 9660 images laid out by hand, for images no tool
// would write: loops, records sharing sectors, absurd lengths and counts,
// files of several extents.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace quendra::test {

constexpr uint32_t kCraftedSector = 2048;
constexpr uint8_t kFolderFlag = 0x02;
// The file goes on in the next record.
constexpr uint8_t kGoesOnFlag = 0x80;

struct CraftedRecord {
    // As recorded: "\0" is ".", "\1" is "..".
    std::string identifier;
    uint32_t lsn = 0;
    uint32_t size = 0;
    uint8_t flags = 0;
    std::string systemUse;
    // The sectors of extended attributes at the start of the extent, before
    // its data.
    uint8_t attributeSectors = 0;
};

class CraftedIso {
  public:
    // The root folder's records start at this sector.
    static constexpr uint32_t kRootSector = 18;

    // An image of `sectors` sectors holding only its volume descriptors.
    explicit CraftedIso(uint32_t sectors) : bytes_(size_t(sectors) * kCraftedSector, '\0') {
        std::string primary(kCraftedSector, '\0');
        primary[0] = 1;
        primary.replace(1, 5, "CD001");
        primary[6] = 1;
        primary.replace(40, 32, std::string(32, ' '));
        primary.replace(40, 7, "CRAFTED");
        bothEndian32(primary, 80, sectors);
        bothEndian16(primary, 120, 1);
        bothEndian16(primary, 124, 1);
        bothEndian16(primary, 128, uint16_t(kCraftedSector));
        primary[881] = 1;
        put(16, primary);
        std::string terminator(kCraftedSector, '\0');
        terminator[0] = char(255);
        terminator.replace(1, 5, "CD001");
        terminator[6] = 1;
        put(17, terminator);
    }

    // Points the primary volume descriptor's root record at a folder.
    void setRoot(uint32_t lsn, uint32_t size, uint8_t attributeSectors = 0) {
        std::string primary = bytes_.substr(16 * kCraftedSector, kCraftedSector);
        primary.replace(
            156, 34, record({std::string(1, '\0'), lsn, size, kFolderFlag, {}, attributeSectors}));
        put(16, primary);
    }

    // Writes a folder's records from `lsn` on, none crossing a sector;
    // returns the folder's length (whole sectors).
    uint32_t writeFolder(uint32_t lsn, const std::vector<CraftedRecord>& records) {
        std::string folder;
        for (const CraftedRecord& r : records) {
            const std::string bytes = record(r);
            const size_t room = kCraftedSector - folder.size() % kCraftedSector;
            if (bytes.size() > room)
                folder.append(room, '\0');
            folder += bytes;
        }
        folder.resize((folder.size() + kCraftedSector - 1) / kCraftedSector * kCraftedSector, '\0');
        put(lsn, folder);
        return uint32_t(folder.size());
    }

    void put(uint32_t lsn, std::string_view data) {
        const size_t at = size_t(lsn) * kCraftedSector;
        if (at + data.size() > bytes_.size())
            bytes_.resize(at + data.size(), '\0');
        bytes_.replace(at, data.size(), data);
    }

    void save(const std::filesystem::path& file) const {
        std::ofstream(file, std::ios::binary) << bytes_;
    }
    const std::string& bytes() const { return bytes_; }

    // One directory record's bytes.
    static std::string record(const CraftedRecord& r) {
        const size_t padding = r.identifier.size() % 2 == 0 ? 1 : 0;
        std::string bytes(33 + r.identifier.size() + padding, '\0');
        bytes[1] = char(r.attributeSectors);
        bothEndian32(bytes, 2, r.lsn);
        bothEndian32(bytes, 10, r.size);
        bytes[25] = char(r.flags);
        bothEndian16(bytes, 28, 1);
        bytes[32] = char(r.identifier.size());
        bytes.replace(33, r.identifier.size(), r.identifier);
        bytes += r.systemUse;
        bytes[0] = char(bytes.size());
        return bytes;
    }

    // The "." and ".." records every folder starts with.
    static std::vector<CraftedRecord> dots(uint32_t self, uint32_t selfSize, uint32_t parent,
                                           uint32_t parentSize) {
        return {{std::string(1, '\0'), self, selfSize, kFolderFlag, {}},
                {std::string(1, '\1'), parent, parentSize, kFolderFlag, {}}};
    }

  private:
    static void bothEndian16(std::string& bytes, size_t at, uint16_t value) {
        for (int i = 0; i < 2; ++i) {
            bytes[at + size_t(i)] = char(value >> (8 * i));
            bytes[at + 3 - size_t(i)] = char(value >> (8 * i));
        }
    }
    static void bothEndian32(std::string& bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + size_t(i)] = char(value >> (8 * i));
            bytes[at + 7 - size_t(i)] = char(value >> (8 * i));
        }
    }

    std::string bytes_;
};

} // namespace quendra::test
