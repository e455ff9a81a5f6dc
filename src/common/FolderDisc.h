#pragma once

#include "common/DiscFileAccess.h"
#include "common/DiscPaths.h"

namespace quendra {

// A disc that is a folder of this machine (a mounted disc, an unpacked copy).
// Paths resolve as DiscPaths resolves them, drive letters and absolute paths
// included. A disc comes from anywhere, so a file is read only when it lies
// inside the disc once its links and ".." are followed (a path on a drive
// letter: inside that drive of the user's drive map); any other is found,
// marked outsideDisc, and refused.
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
    // The folder the path may lead into: the disc root, or the drive's root
    // for a path on a drive letter.
    std::optional<std::filesystem::path> allowedFolder(std::string_view spelled) const;
    // The file or folder of this machine the path names, its links followed,
    // to be read; throws Error for one that is missing or lies outside the
    // disc.
    std::filesystem::path readablePath(std::string_view spelled) const;

    DiscPaths paths_;
};

} // namespace quendra
