#pragma once

#include "common/DiscFileAccess.h"
#include "common/DiscPaths.h"

namespace quendra {

// A disc that is a folder of this machine (a mounted disc, an unpacked copy).
// Paths resolve as DiscPaths resolves them, drive letters and absolute paths
// included, so the folder answers exactly as it did before disc images.
class FolderDisc : public DiscFileAccess {
  public:
    explicit FolderDisc(DiscPaths paths) : paths_(std::move(paths)) {}

    const DiscPaths& paths() const { return paths_; }

    std::optional<DiscEntry> find(std::string_view spelled) const override;
    std::string readFile(std::string_view spelled) const override;
    std::string readStart(std::string_view spelled, size_t count) const override;
    std::vector<DiscEntry> listFolder(std::string_view spelled) const override;
    std::optional<std::filesystem::path> localFolder() const override { return paths_.root(); }
    std::string description() const override { return paths_.root().string(); }

  private:
    // The file or folder of this machine the path names; "" is the root.
    std::optional<std::filesystem::path> resolve(std::string_view spelled) const;

    DiscPaths paths_;
};

} // namespace quendra
