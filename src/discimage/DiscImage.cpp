#include "discimage/DiscImage.h"

#include "common/DiscPaths.h"
#include "common/Error.h"
#include "common/Text.h"
#include "discimage/ImageSource.h"

#include <algorithm>
#include <limits>

namespace fs = std::filesystem;

namespace quendra {

namespace {

constexpr uint64_t kSectorBytes = 2048;
// No folder of a CD is anywhere near this long; a record claiming more is
// damaged, and libcdio would allocate all of it at once.
constexpr uint64_t kMaxFolderBytes = 16u << 20;
// Files are read this many sectors at a time, so a damaged record claiming a
// long file costs no more memory than the sectors that could be read.
constexpr uint32_t kSectorsPerRead = 64;

uint64_t sectorsFor(uint64_t bytes) {
    return (bytes + kSectorBytes - 1) / kSectorBytes;
}

} // namespace

struct DiscImage::Node {
    ImageRecord record;
    // The disc path by the names files are known by, and by the names
    // libcdio looks them up by.
    std::string path;
    std::string recordedPath;
    bool listed = false;
    bool readable = false;
    std::vector<Node> children;
};

std::unique_ptr<DiscImage> DiscImage::open(const fs::path& image) {
    std::unique_ptr<DiscImage> disc(new DiscImage(image, ImageSource::open(image)));
    if (!disc->childrenOf(*disc->root_))
        throw Error(image.string() +
                    " is not a disc image: its root folder cannot be read (is it cut short?)");
    return disc;
}

DiscImage::DiscImage(fs::path image, std::unique_ptr<ImageSource> source)
    : image_(std::move(image)), source_(std::move(source)), root_(std::make_unique<Node>()) {
    root_->record = source_->root();
    root_->record.folder = true;
}

DiscImage::~DiscImage() = default;

const std::string& DiscImage::volumeIdentifier() const {
    return source_->volumeIdentifier();
}

uint64_t DiscImage::imageSize() const {
    return source_->imageSize();
}

std::string DiscImage::volumeDescriptor() const {
    std::string sector(2048, '\0');
    return source_->readSectors(16, 1, sector.data()) ? sector : std::string();
}

bool DiscImage::fitsImage(uint32_t lsn, uint64_t size) const {
    return uint64_t(lsn) + sectorsFor(size) <= source_->sectorLimit();
}

const std::vector<DiscImage::Node>* DiscImage::childrenOf(const Node& constFolder) const {
    // Reading a folder's entries fills in the tree, which is a cache.
    Node& folder = const_cast<Node&>(constFolder);
    if (!folder.record.folder)
        return nullptr;
    if (!folder.listed) {
        folder.listed = true;
        const ImageRecord& record = folder.record;
        if (record.size > kMaxFolderBytes || !fitsImage(record.lsn, record.size))
            return nullptr;
        auto records = source_->readFolder(folder.recordedPath);
        if (!records)
            return nullptr;
        folder.readable = true;
        for (ImageRecord& child : *records) {
            Node node;
            node.path = folder.path.empty() ? child.name : folder.path + "/" + child.name;
            node.recordedPath = folder.recordedPath.empty()
                                    ? child.recordedName
                                    : folder.recordedPath + "/" + child.recordedName;
            node.record = std::move(child);
            folder.children.push_back(std::move(node));
        }
        std::sort(folder.children.begin(), folder.children.end(),
                  [](const Node& a, const Node& b) { return a.record.name < b.record.name; });
    }
    return folder.readable ? &folder.children : nullptr;
}

const DiscImage::Node* DiscImage::locate(std::string_view spelled) const {
    if (isDriveSpec(spelled))
        return nullptr;
    const PathSteps steps = walkPath(spelled);
    if (steps.climbs > 0)
        return nullptr;
    const Node* current = root_.get();
    for (const std::string& part : steps.parts) {
        const std::vector<Node>* children = childrenOf(*current);
        if (!children)
            return nullptr;
        // The exact name first, else the first (in sorted order) equal to it
        // without regard to case, as on a folder disc.
        const Node* match = nullptr;
        for (const Node& child : *children) {
            if (child.record.name == part) {
                match = &child;
                break;
            }
            if (!match && sameText(child.record.name, part))
                match = &child;
        }
        if (!match)
            return nullptr;
        current = match;
    }
    return current;
}

DiscEntry DiscImage::entryOf(const Node& node) {
    DiscEntry entry;
    entry.name = node.path.empty() ? std::string() : node.record.name;
    entry.path = node.path;
    entry.folder = node.record.folder;
    entry.size = node.record.folder ? 0 : node.record.size;
    return entry;
}

std::optional<DiscEntry> DiscImage::find(std::string_view spelled) const {
    const Node* node = locate(spelled);
    if (!node)
        return std::nullopt;
    return entryOf(*node);
}

std::string DiscImage::readFile(std::string_view spelled) const {
    return readStart(spelled, std::numeric_limits<size_t>::max());
}

std::string DiscImage::readStart(std::string_view spelled, size_t count) const {
    const Node* node = locate(spelled);
    if (!node || node->record.folder || !fitsImage(node->record.lsn, node->record.size))
        throw Error(messages::cannotOpenFile(spelled));
    const uint64_t size = std::min<uint64_t>(node->record.size, count);
    const uint64_t sectors = sectorsFor(size);
    std::string bytes;
    for (uint64_t done = 0; done < sectors;) {
        const uint32_t count = uint32_t(std::min<uint64_t>(kSectorsPerRead, sectors - done));
        const size_t at = bytes.size();
        bytes.resize(at + count * kSectorBytes);
        if (!source_->readSectors(uint32_t(node->record.lsn + done), count, bytes.data() + at))
            throw Error(messages::cannotOpenFile(spelled));
        done += count;
    }
    bytes.resize(size);
    return bytes;
}

std::vector<DiscEntry> DiscImage::listFolder(std::string_view spelled) const {
    const Node* node = locate(spelled);
    const std::vector<Node>* children = node ? childrenOf(*node) : nullptr;
    if (!children)
        throw Error(messages::cannotOpenFile(spelled));
    std::vector<DiscEntry> entries;
    entries.reserve(children->size());
    for (const Node& child : *children)
        entries.push_back(entryOf(child));
    return entries;
}

} // namespace quendra
