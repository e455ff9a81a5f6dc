#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// One file or folder of a disc.
struct DiscEntry {
    // The last part of its path as the disc spells it ("DISCDATA.QDX",
    // "discdata.qdx"; "" for the disc root).
    std::string name;
    // Its whole path from the disc root as the disc spells it, parts joined
    // with '/' ("ENGINE/DATA/DISCDATA.QDX"; "" for the disc root). A folder
    // disc reaching a file off the disc (a drive letter, an absolute path)
    // gives that file's path on this machine instead.
    std::string path;
    bool folder = false;
    // The file's length in bytes; 0 for a folder.
    uint64_t size = 0;
    // A file of a disc image whose bytes lie, at least in part, past the end
    // of the image (one cut short): it is listed but cannot be read.
    bool pastImageEnd = false;
    // A file or folder of a folder disc that lies outside the disc once its
    // symbolic links and ".." are followed (a drive of the drive map counts as
    // a disc of its own): it is found and listed, but never read.
    bool outsideDisc = false;
};

// Every read of a disc's files goes through this, whether the disc is a folder
// of this machine or a disc image. Paths are spelled as the disc data spells
// them: relative to the disc root, '\' or '/' between parts, any letter case
// (each part is matched without regard to case, an exact match first), "."
// and ".." stepping as usual; a path climbing above the root names nothing on
// the disc.
class DiscFileAccess {
  public:
    virtual ~DiscFileAccess() = default;

    // The file or folder the path names, or nothing.
    virtual std::optional<DiscEntry> find(std::string_view spelled) const = 0;

    // The whole file the path names. Throws Error "Cannot open file %s" with
    // the name as spelled when there is no such file or it cannot be read, and
    // the refusal of messages::outsideDisc for a file outside the disc.
    virtual std::string readFile(std::string_view spelled) const = 0;

    // The file's first `count` bytes, or all of it when it is shorter. Throws
    // as readFile does. By default the whole file is read and cut short; a
    // disc that can read only the start does so.
    virtual std::string readStart(std::string_view spelled, size_t count) const;

    // The whole file in order, in pieces each handed to `take`, which answers
    // whether to go on: a caller that looks at a large file piece by piece
    // never holds it whole. Throws as readFile does. By default the file is
    // read whole and handed over at once; a disc image hands over a bounded
    // piece at a time (see DiscImage).
    using ChunkTaker = std::function<bool(std::string_view chunk)>;
    virtual void readChunks(std::string_view spelled, const ChunkTaker& take) const;

    // The entries of the folder the path names ("" is the disc root), sorted
    // by name. Throws Error "Cannot open file %s" when the path names no
    // folder or the folder cannot be read; refuses one outside the disc as
    // readFile does.
    virtual std::vector<DiscEntry> listFolder(std::string_view spelled) const = 0;

    // The folder of this machine that is the disc root, when the disc is one;
    // nothing for a disc image, whose files can only be read through here.
    virtual std::optional<std::filesystem::path> localFolder() const = 0;

    // The disc for messages: the folder's or the image file's path.
    virtual std::string description() const = 0;

    bool exists(std::string_view spelled) const { return find(spelled).has_value(); }
    bool isFile(std::string_view spelled) const;
    bool isFolder(std::string_view spelled) const;
    // The file's length in bytes; nothing when the path names no file.
    std::optional<uint64_t> fileSize(std::string_view spelled) const;
};

} // namespace quendra
