#pragma once

#include "common/DiscFileAccess.h"

#include <filesystem>
#include <memory>

namespace quendra {

class ImageSource;
class ImageTree;
struct TreeNode;

// A disc kept as an image file: an ISO 9660 file (levels 1 to 3, Joliet and
// Rock Ridge names, Rock Ridge's moved deep folders in their places, files of
// several extents), or a CD image (.cue with its .bin, a raw .bin, .img or
// .mdf with or without subchannel after each sector, .nrg, .toc) with an
// ISO 9660 data track. Its files are found exactly as a
// folder's are; a path may also start at the image's root with '\' or '/'.
// Drive letters and paths of this machine name nothing on an image.
class DiscImage : public DiscFileAccess {
  public:
    // Reads the image's whole tree. Throws Error "<image> is not a disc
    // image: <why>" when the file cannot be read, holds no ISO 9660 file
    // system, its root folder cannot be read, or it lists more entries than
    // a disc can hold.
    static std::unique_ptr<DiscImage> open(const std::filesystem::path& image);
    ~DiscImage() override;

    std::optional<DiscEntry> find(std::string_view spelled) const override;
    std::string readFile(std::string_view spelled) const override;
    // Reads only the sectors that hold the start.
    std::string readStart(std::string_view spelled, size_t count) const override;
    // Hands over one read's sectors at a time: at most kChunkBytes.
    void readChunks(std::string_view spelled, const ChunkTaker& take) const override;
    static constexpr size_t kChunkBytes = 128 * 1024;
    std::vector<DiscEntry> listFolder(std::string_view spelled) const override;
    std::optional<std::filesystem::path> localFolder() const override { return std::nullopt; }
    std::string description() const override { return image_.string(); }

    const std::filesystem::path& imagePath() const { return image_; }
    // The volume identifier the image was written with ("" when it has none)
    // and the length of the file holding its sectors: together they tell one
    // disc from another.
    const std::string& volumeIdentifier() const;
    uint64_t imageSize() const;
    // Whether each raw sector of the image is followed by its 96 bytes of
    // subchannel (2448-byte sectors), which few programs reading images
    // expect.
    bool sectorsCarrySubchannel() const;
    // Whether the data track is the disc's first track, as programs that
    // take an image's first track for its data expect (an enhanced CD's
    // comes after its audio).
    bool dataTrackFirst() const;
    // The disc address the data track's file system was mastered for (its
    // first sector's), 0 unless it follows other tracks.
    uint32_t dataTrackAddress() const;
    // The bytes that tell this image from any other, to be hashed: its size,
    // its identifier, its volume descriptors, its path tables and the records
    // of every folder the primary path table lists (names, extents, sizes and
    // dates of every file). Parts that cannot be read are left out.
    std::string identity() const;
    // The primary volume descriptor (the data track's sector 16, 2048
    // bytes), or "" when it cannot be read.
    std::string volumeDescriptor() const;

  private:
    // The first `count` bytes of the file, piece by piece.
    void readChunks(std::string_view spelled, uint64_t count, const ChunkTaker& take) const;
    DiscImage(std::filesystem::path image, std::unique_ptr<ImageSource> source,
              std::unique_ptr<ImageTree> tree);

    const TreeNode* locate(std::string_view spelled) const;
    static DiscEntry entryOf(const TreeNode& node, std::string path);

    std::filesystem::path image_;
    std::unique_ptr<ImageSource> source_;
    std::unique_ptr<ImageTree> tree_;
};

} // namespace quendra
