#pragma once

// Disc images for the launch cache's tests: made by xorriso from folders
// written at test time, and patched where a test needs a damaged or hostile
// directory record.

#include "common/DiscFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quendra::test_images {

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An ISO of `folder` named `volumeId`. Its dates come from the files and a
// fixed epoch, so the same files always make the same image.
inline void makeIso(const std::filesystem::path& folder, const std::filesystem::path& iso,
                    const std::string& volumeId, const std::string& options = "-J") {
    const std::string command = "SOURCE_DATE_EPOCH=946684800 xorriso -abort_on FAILURE -as mkisofs "
                                "-quiet " +
                                options + " -V '" + volumeId + "' -o '" + iso.string() + "' '" +
                                folder.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A disc's files, with `action` run each time one of them, `file`, is read:
// what happens while a copy is under way.
class ActWhileReading : public DiscFileAccess {
  public:
    ActWhileReading(const DiscFileAccess& disc, std::string file, std::function<void()> action)
        : disc_(disc), file_(std::move(file)), action_(std::move(action)) {}
    std::optional<DiscEntry> find(std::string_view spelled) const override {
        return disc_.find(spelled);
    }
    std::string readFile(std::string_view spelled) const override {
        if (spelled == file_)
            action_();
        return disc_.readFile(spelled);
    }
    std::vector<DiscEntry> listFolder(std::string_view spelled) const override {
        return disc_.listFolder(spelled);
    }
    std::optional<std::filesystem::path> localFolder() const override { return std::nullopt; }
    std::string description() const override { return disc_.description(); }

  private:
    const DiscFileAccess& disc_;
    std::string file_;
    std::function<void()> action_;
};

// A directory record of a plain ISO 9660 image (no Joliet): where it lies in
// the image's bytes and the extent it points at.
struct Record {
    size_t offset = 0;
    uint32_t lsn = 0;
    uint32_t size = 0;
};

inline uint32_t le32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

inline Record recordAt(const std::string& image, size_t offset) {
    return {offset, le32(image, offset + 2), le32(image, offset + 10)};
}

// The root folder's record, in the primary volume descriptor.
inline Record rootRecord(const std::string& image) {
    return recordAt(image, 16 * 2048 + 156);
}

// The record named `name` (as recorded, e.g. "SETUP.EXE;1" or "DATA") in
// `folder`.
inline std::optional<Record> findRecord(const std::string& image, const Record& folder,
                                        const std::string& name) {
    const size_t begin = size_t(folder.lsn) * 2048;
    for (size_t at = begin; at < begin + folder.size;) {
        const auto length = uint8_t(image[at]);
        if (length == 0) {
            at = (at / 2048 + 1) * 2048;
            continue;
        }
        const auto nameLength = uint8_t(image[at + 32]);
        if (image.compare(at + 33, nameLength, name) == 0 && nameLength == name.size())
            return recordAt(image, at);
        at += length;
    }
    return std::nullopt;
}

// Points a record at another extent, in both byte orders.
inline void pointRecordAt(std::string& image, const Record& record, uint32_t lsn, uint32_t size) {
    for (int i = 0; i < 4; ++i) {
        image[record.offset + 2 + i] = char(lsn >> (8 * i));
        image[record.offset + 9 - i] = char(lsn >> (8 * i));
        image[record.offset + 10 + i] = char(size >> (8 * i));
        image[record.offset + 17 - i] = char(size >> (8 * i));
    }
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace quendra::test_images
