#pragma once

#include "discimage/IsoBytes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quendra {

class ImageSource;
struct FolderRecord;

// One file or folder of an image's tree.
struct TreeNode {
    std::string name;
    // A file's length: the sum of its extents.
    uint64_t size = 0;
    uint32_t parent = 0;
    // A folder's entries, sorted by name, are the nodes from firstChild on.
    uint32_t firstChild = 0;
    uint32_t childCount = 0;
    uint32_t firstExtent = 0;
    uint32_t extentCount = 0;
    uint16_t depth = 0;
    bool folder = false;
    // A folder whose records were read.
    bool listed = false;
    // A folder reached through a Rock Ridge link: its length is written in
    // its own "." record.
    bool linked = false;
    // A file some of whose bytes lie past the last sector of the image.
    bool pastImageEnd = false;
};

// Every file and folder of an image's file system, read once when the image
// is opened: the tree of Rock Ridge names when the disc has them, else the
// Joliet tree, else the plain ISO 9660 one. The walk is bounded: a folder
// whose records lie where an earlier folder's do (a loop, or folders
// sharing records) is left out, and a folder too long or too deep is left
// unread; the image is refused when it lists too many entries in all.
class ImageTree {
  public:
    // Throws Error "<image> is not a disc image: <why>".
    ImageTree(const ImageSource& source, const std::string& image);

    const TreeNode& root() const { return nodes_.front(); }
    std::span<const TreeNode> children(const TreeNode& folder) const;
    // The entry of the folder by this name: the exact name first, else the
    // first in name order that is the same file name (sameFileName()).
    const TreeNode* child(const TreeNode& folder, std::string_view name) const;
    // The names from the root down to the node, joined by '/'.
    std::string pathOf(const TreeNode& node) const;
    std::span<const iso::Extent> extentsOf(const TreeNode& node) const;

  private:
    void chooseTree(const std::string& image);
    // Reads a folder's records into its entries; what kept it from being
    // read, or "".
    std::string list(uint32_t folder, const std::string& image);
    std::optional<iso::Extent> folderExtent(const TreeNode& folder) const;
    // The entries a folder's records stand for, before they are sorted.
    void addEntries(const std::vector<FolderRecord>& records, uint32_t parent,
                    std::vector<TreeNode>& entries, std::vector<std::vector<iso::Extent>>& extents);
    bool fits(const iso::Extent& extent) const;

    const ImageSource& source_;
    // The number of sectors that can be read from the image.
    uint64_t sectors_ = 0;
    iso::Extent rootExtent_;
    bool joliet_ = false;
    // Where each record's Rock Ridge entries start, when the tree has them.
    std::optional<size_t> rockRidgeSkip_;
    std::vector<TreeNode> nodes_;
    std::vector<iso::Extent> extents_;
    // Each node's name as fileNameKey() gives it, and for each folder's range
    // of nodes, its children in the order of those keys.
    std::vector<std::string> nameKeys_;
    std::vector<uint32_t> foldedOrder_;
    std::unordered_set<uint32_t> folderSectors_;
};

} // namespace quendra
