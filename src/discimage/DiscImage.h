#pragma once

#include "common/DiscFileAccess.h"

#include <filesystem>
#include <memory>

namespace quendra {

class ImageSource;
struct ImageRecord;

// A disc kept as an image file: an ISO 9660 file (levels 1 to 3, Joliet and
// Rock Ridge names), or a CD image (.cue with its .bin, a raw .bin, .nrg,
// .toc) with an ISO 9660 data track. Its files are found exactly as a
// folder's are; a path may also start at the image's root with '\' or '/'.
// Drive letters and paths of this machine name nothing on an image.
class DiscImage : public DiscFileAccess {
  public:
    // Throws Error "<image> is not a disc image: <why>" when the file cannot
    // be read, holds no ISO 9660 file system, or its root folder cannot be read.
    static std::unique_ptr<DiscImage> open(const std::filesystem::path& image);
    ~DiscImage() override;

    std::optional<DiscEntry> find(std::string_view spelled) const override;
    std::string readFile(std::string_view spelled) const override;
    // Reads only the sectors that hold the start.
    std::string readStart(std::string_view spelled, size_t count) const override;
    std::vector<DiscEntry> listFolder(std::string_view spelled) const override;
    std::optional<std::filesystem::path> localFolder() const override { return std::nullopt; }
    std::string description() const override { return image_.string(); }

    const std::filesystem::path& imagePath() const { return image_; }
    // The volume identifier the image was written with ("" when it has none)
    // and the length of the file holding its sectors: together they tell one
    // disc from another.
    const std::string& volumeIdentifier() const;
    uint64_t imageSize() const;
    // The primary volume descriptor (sector 16, 2048 bytes), or "" when it
    // cannot be read.
    std::string volumeDescriptor() const;

  private:
    struct Node;
    DiscImage(std::filesystem::path image, std::unique_ptr<ImageSource> source);

    const Node* locate(std::string_view spelled) const;
    // The folder's entries, read from the image on first use; nothing when
    // they cannot be read.
    const std::vector<Node>* childrenOf(const Node& folder) const;
    bool fitsImage(uint32_t lsn, uint64_t size) const;
    static DiscEntry entryOf(const Node& node);

    std::filesystem::path image_;
    std::unique_ptr<ImageSource> source_;
    std::unique_ptr<Node> root_;
};

} // namespace quendra
