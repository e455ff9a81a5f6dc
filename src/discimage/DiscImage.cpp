#include "discimage/DiscImage.h"

#include "common/DiscPaths.h"
#include "common/Error.h"
#include "discimage/ImageSource.h"
#include "discimage/ImageTree.h"
#include "discimage/IsoBytes.h"

#include <algorithm>
#include <limits>

namespace fs = std::filesystem;

namespace quendra {

namespace {

// Files are read this many sectors at a time, so a damaged record claiming a
// long file costs no more memory than the sectors that could be read.
constexpr uint32_t kSectorsPerRead = DiscImage::kChunkBytes / iso::kSectorBytes;

} // namespace

std::unique_ptr<DiscImage> DiscImage::open(const fs::path& image) {
    auto source = ImageSource::open(image);
    auto tree = std::make_unique<ImageTree>(*source, image.string());
    return std::unique_ptr<DiscImage>(new DiscImage(image, std::move(source), std::move(tree)));
}

DiscImage::DiscImage(fs::path image, std::unique_ptr<ImageSource> source,
                     std::unique_ptr<ImageTree> tree)
    : image_(std::move(image)), source_(std::move(source)), tree_(std::move(tree)) {}

DiscImage::~DiscImage() = default;

const std::string& DiscImage::volumeIdentifier() const {
    return source_->volumeIdentifier();
}

bool DiscImage::sectorsCarrySubchannel() const {
    return source_->sectorsCarrySubchannel();
}

bool DiscImage::dataTrackFirst() const {
    return source_->dataTrackFirst();
}

uint32_t DiscImage::dataTrackAddress() const {
    return source_->volumeStart();
}

uint64_t DiscImage::imageSize() const {
    return source_->imageSize();
}

std::string DiscImage::volumeDescriptor() const {
    std::string sector(iso::kSectorBytes, '\0');
    return source_->readSectors(source_->volumeStart() + iso::kVolumeDescriptorSector, 1,
                                sector.data())
               ? sector
               : std::string();
}

const TreeNode* DiscImage::locate(std::string_view spelled) const {
    if (isDriveSpec(spelled))
        return nullptr;
    const PathSteps steps = walkPath(spelled);
    if (steps.climbs > 0)
        return nullptr;
    const TreeNode* current = &tree_->root();
    for (const std::string& part : steps.parts) {
        if (!current->folder)
            return nullptr;
        current = tree_->child(*current, part);
        if (!current)
            return nullptr;
    }
    return current;
}

DiscEntry DiscImage::entryOf(const TreeNode& node, std::string path) {
    DiscEntry entry;
    entry.name = path.empty() ? std::string() : node.name;
    entry.path = std::move(path);
    entry.folder = node.folder;
    entry.size = node.size;
    entry.pastImageEnd = node.pastImageEnd;
    return entry;
}

std::optional<DiscEntry> DiscImage::find(std::string_view spelled) const {
    const TreeNode* node = locate(spelled);
    if (!node)
        return std::nullopt;
    return entryOf(*node, tree_->pathOf(*node));
}

std::string DiscImage::readFile(std::string_view spelled) const {
    return readStart(spelled, std::numeric_limits<size_t>::max());
}

std::string DiscImage::readStart(std::string_view spelled, size_t count) const {
    std::string bytes;
    readChunks(spelled, count, [&bytes](std::string_view chunk) {
        bytes += chunk;
        return true;
    });
    return bytes;
}

void DiscImage::readChunks(std::string_view spelled, const ChunkTaker& take) const {
    readChunks(spelled, std::numeric_limits<uint64_t>::max(), take);
}

void DiscImage::readChunks(std::string_view spelled, uint64_t count, const ChunkTaker& take) const {
    const TreeNode* node = locate(spelled);
    if (!node || node->folder || node->pastImageEnd)
        throw Error(messages::cannotOpenFile(spelled));
    uint64_t left = std::min<uint64_t>(node->size, count);
    std::string chunk;
    for (const iso::Extent& extent : tree_->extentsOf(*node)) {
        uint64_t inExtent = std::min<uint64_t>(extent.size, left);
        const uint64_t sectors = iso::sectorsFor(inExtent);
        for (uint64_t done = 0; done < sectors;) {
            const uint32_t step = uint32_t(std::min<uint64_t>(kSectorsPerRead, sectors - done));
            chunk.resize(step * iso::kSectorBytes);
            if (!source_->readSectors(uint32_t(extent.lsn + done), step, chunk.data()))
                throw Error(messages::cannotOpenFile(spelled));
            const size_t kept = size_t(std::min<uint64_t>(chunk.size(), inExtent));
            inExtent -= kept;
            left -= kept;
            done += step;
            if (!take(std::string_view(chunk.data(), kept)))
                return;
        }
        if (left == 0)
            return;
    }
}

std::vector<DiscEntry> DiscImage::listFolder(std::string_view spelled) const {
    const TreeNode* node = locate(spelled);
    if (!node || !node->folder || !node->listed)
        throw Error(messages::cannotOpenFile(spelled));
    const std::string path = tree_->pathOf(*node);
    std::vector<DiscEntry> entries;
    entries.reserve(node->childCount);
    for (const TreeNode& child : tree_->children(*node))
        entries.push_back(entryOf(child, path.empty() ? child.name : path + "/" + child.name));
    return entries;
}

} // namespace quendra
