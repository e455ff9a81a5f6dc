#include "discimage/ImageTree.h"

#include "common/Error.h"
#include "common/FileNames.h"
#include "discimage/FolderRecords.h"
#include "discimage/ImageNames.h"
#include "discimage/ImageSource.h"
#include "discimage/IsoBytes.h"
#include "discimage/RockRidge.h"
#include "discimage/VolumeDescriptors.h"

#include <algorithm>
#include <numeric>

namespace quendra {

namespace {

using iso::kMaxDepth;
using iso::kMaxEntries;
using iso::kMaxFolderBytes;
using iso::kMaxRecordsPerFolder;
using iso::kRecordsPerSector;

[[noreturn]] void notAnImage(const std::string& image, const std::string& why) {
    throw Error(image + " is not a disc image: " + why);
}

// How many sectors can be read: the file's length bounds them, and the last
// readable one is found by halving, since raw sectors are larger than the
// 2048 bytes the bound counts.
uint64_t readableSectors(const ImageSource& source) {
    std::string sector(iso::kSectorBytes, '\0');
    const auto readable = [&](uint64_t lsn) {
        return lsn <= UINT32_MAX && source.readSectors(uint32_t(lsn), 1, sector.data());
    };
    uint64_t low = 0;
    uint64_t high = source.sectorLimit();
    if (high == 0 || readable(high - 1))
        return high;
    while (high - low > 1) {
        const uint64_t middle = low + (high - low) / 2;
        if (readable(middle - 1))
            low = middle;
        else
            high = middle;
    }
    return low;
}

} // namespace

ImageTree::ImageTree(const ImageSource& source, const std::string& image)
    : source_(source), sectors_(readableSectors(source)) {
    chooseTree(image);
    TreeNode top;
    top.folder = true;
    top.extentCount = 1;
    nodes_.push_back(top);
    extents_.push_back(rootExtent_);
    folderSectors_.insert(rootExtent_.lsn);
    // Breadth first: each folder's entries are added after all the nodes
    // read so far, so the walk needs no stack however deep the tree goes.
    const std::string rootProblem = list(0, image);
    if (!rootProblem.empty())
        notAnImage(image, "its root folder " + rootProblem);
    for (uint32_t i = 1; i < nodes_.size(); ++i)
        if (nodes_[i].folder)
            list(i, image);
}

void ImageTree::chooseTree(const std::string& image) {
    const auto descriptors = readVolumeDescriptors(source_);
    if (!descriptors)
        notAnImage(image, "it holds no ISO 9660 file system");
    rootExtent_ = descriptors->primaryRoot;
    // Rock Ridge announces itself in the first entries of the root's "."
    // record.
    std::string sector(iso::kSectorBytes, '\0');
    if (source_.readSectors(rootExtent_.lsn, 1, sector.data())) {
        const auto records = folderRecords(sector, kRecordsPerSector);
        if (records && !records->empty() && records->front().self()) {
            const std::string_view systemUse = records->front().systemUse;
            if (const auto entries = systemUseEntries(systemUse);
                entries && rockRidgeFields(systemUse, entries->rootStart, source_).present)
                rockRidgeSkip_ = entries->skip;
        }
    }
    if (!rockRidgeSkip_ && descriptors->jolietRoot) {
        joliet_ = true;
        rootExtent_ = *descriptors->jolietRoot;
    }
}

bool ImageTree::fits(const iso::Extent& extent) const {
    return extent.size == 0 || uint64_t(extent.lsn) + iso::sectorsFor(extent.size) <= sectors_;
}

std::optional<iso::Extent> ImageTree::folderExtent(const TreeNode& folder) const {
    iso::Extent extent = extents_[folder.firstExtent];
    if (!folder.linked)
        return extent;
    std::string sector(iso::kSectorBytes, '\0');
    if (!source_.readSectors(extent.lsn, 1, sector.data()))
        return std::nullopt;
    const auto records = folderRecords(sector, kRecordsPerSector);
    if (!records || records->empty() || !records->front().self())
        return std::nullopt;
    extent.size = records->front().size;
    return extent;
}

void ImageTree::addEntries(const std::vector<FolderRecord>& records, uint32_t parent,
                           std::vector<TreeNode>& entries,
                           std::vector<std::vector<iso::Extent>>& extents) {
    const uint16_t depth = uint16_t(nodes_[parent].depth + 1);
    // The identifier of a file whose last record said it goes on.
    std::optional<std::string_view> continued;
    for (const FolderRecord& record : records) {
        if (continued && !record.folder() && record.identifier == *continued) {
            extents.back().push_back({record.lsn, record.size});
            entries.back().size += record.size;
            if (!record.continues())
                continued.reset();
            continue;
        }
        continued.reset();
        if (record.self() || record.parent())
            continue;
        const RockRidgeFields fields =
            rockRidgeSkip_ ? rockRidgeFields(record.systemUse, *rockRidgeSkip_, source_)
                           : RockRidgeFields{};
        if (fields.relocated)
            continue;
        const std::string recorded = fields.name ? *fields.name
                                                 : (joliet_ ? utf8FromUcs2(record.identifier)
                                                            : std::string(record.identifier));
        TreeNode node;
        node.name = imageEntryName(recorded, fields.name.has_value());
        if (!usableEntryName(recorded) || !usableEntryName(node.name))
            continue;
        node.parent = parent;
        node.depth = depth;
        node.linked = fields.childLink.has_value();
        node.folder = record.folder() || node.linked;
        node.size = node.folder ? 0 : record.size;
        if (!node.folder && record.continues())
            continued = record.identifier;
        extents.push_back({{fields.childLink.value_or(record.lsn), node.linked ? 0 : record.size}});
        entries.push_back(std::move(node));
    }
}

std::string ImageTree::list(uint32_t folder, const std::string& image) {
    if (nodes_[folder].depth > kMaxDepth)
        return "lies more than " + std::to_string(kMaxDepth) + " folders deep";
    const auto extent = folderExtent(nodes_[folder]);
    if (extent && extent->size > kMaxFolderBytes)
        return "claims " + std::to_string(extent->size) + " bytes, more than any folder holds";
    const uint32_t sectors = extent ? uint32_t(iso::sectorsFor(extent->size)) : 0;
    std::string bytes(size_t(sectors) * iso::kSectorBytes, '\0');
    if (!extent || !fits(*extent) || !source_.readSectors(extent->lsn, sectors, bytes.data()))
        return "cannot be read (is it cut short?)";
    const auto records =
        folderRecords(std::string_view(bytes).substr(0, extent->size), kMaxRecordsPerFolder);
    if (!records)
        return "holds more than " + std::to_string(kMaxRecordsPerFolder) + " records";
    std::vector<TreeNode> entries;
    std::vector<std::vector<iso::Extent>> entryExtents;
    addEntries(*records, folder, entries, entryExtents);

    std::vector<uint32_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return entries[a].name < entries[b].name; });
    // Of entries sharing a name only the first can be reached; a folder
    // whose records were reached before is a loop or a copy.
    std::vector<uint32_t> kept;
    for (const uint32_t i : order) {
        if (!kept.empty() && entries[kept.back()].name == entries[i].name)
            continue;
        if (entries[i].folder && !folderSectors_.insert(entryExtents[i].front().lsn).second)
            continue;
        kept.push_back(i);
    }
    if (nodes_.size() + kept.size() > kMaxEntries)
        notAnImage(image,
                   "it lists more than " + std::to_string(kMaxEntries) + " files and folders");

    const uint32_t first = uint32_t(nodes_.size());
    for (const uint32_t i : kept) {
        TreeNode& node = entries[i];
        node.firstExtent = uint32_t(extents_.size());
        node.extentCount = uint32_t(entryExtents[i].size());
        for (const iso::Extent& part : entryExtents[i])
            node.pastImageEnd = node.pastImageEnd || !fits(part);
        node.pastImageEnd =
            !node.folder && (node.pastImageEnd || node.size > sectors_ * iso::kSectorBytes);
        extents_.insert(extents_.end(), entryExtents[i].begin(), entryExtents[i].end());
        nodes_.push_back(std::move(node));
    }
    TreeNode& listed = nodes_[folder];
    listed.listed = true;
    listed.firstChild = first;
    listed.childCount = uint32_t(kept.size());

    nameKeys_.resize(nodes_.size());
    for (uint32_t i = first; i < nodes_.size(); ++i)
        nameKeys_[i] = fileNameKey(nodes_[i].name);
    foldedOrder_.resize(nodes_.size());
    const auto begin = foldedOrder_.begin() + first;
    std::iota(begin, foldedOrder_.end(), first);
    std::stable_sort(begin, foldedOrder_.end(),
                     [&](uint32_t a, uint32_t b) { return nameKeys_[a] < nameKeys_[b]; });
    return {};
}

std::span<const TreeNode> ImageTree::children(const TreeNode& folder) const {
    return std::span(nodes_).subspan(folder.firstChild, folder.childCount);
}

std::span<const iso::Extent> ImageTree::extentsOf(const TreeNode& node) const {
    return std::span(extents_).subspan(node.firstExtent, node.extentCount);
}

const TreeNode* ImageTree::child(const TreeNode& folder, std::string_view name) const {
    const std::span<const TreeNode> entries = children(folder);
    const auto exact = std::lower_bound(
        entries.begin(), entries.end(), name,
        [](const TreeNode& node, std::string_view wanted) { return node.name < wanted; });
    if (exact != entries.end() && exact->name == name)
        return &*exact;
    const auto folded = std::span(foldedOrder_).subspan(folder.firstChild, folder.childCount);
    const std::string key = fileNameKey(name);
    const auto match = std::lower_bound(
        folded.begin(), folded.end(), key,
        [&](uint32_t node, const std::string& wanted) { return nameKeys_[node] < wanted; });
    if (match != folded.end() && nameKeys_[*match] == key)
        return &nodes_[*match];
    return nullptr;
}

std::string ImageTree::pathOf(const TreeNode& node) const {
    std::vector<const TreeNode*> chain;
    for (const TreeNode* at = &node; at != &root(); at = &nodes_[at->parent])
        chain.push_back(at);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path += (path.empty() ? "" : "/") + (*it)->name;
    return path;
}

} // namespace quendra
