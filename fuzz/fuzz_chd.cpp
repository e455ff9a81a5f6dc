// Opens arbitrary bytes as a CHD image: its header, hunk map, metadata and
// track list are read, the first hunks decoded, and, when it opens as a
// disc, every file and folder it lists read. The seeds are small discs
// chdman wrote with each of its CD codecs, and uncompressed.
#include "common/Error.h"
#include "discimage/ChdFile.h"
#include "discimage/ChdTracks.h"
#include "discimage/DiscImage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

using namespace quendra;
namespace fs = std::filesystem;

namespace {

// Enough to reach every file of a small image and decode the hunks holding
// its file system, without letting a damaged one run for long.
constexpr int kMaxDepth = 12;
constexpr int kMaxEntries = 2000;
constexpr uint64_t kMaxHunksRead = 64;

const fs::path& scratch() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "fuzz-chd-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

void readAll(const DiscImage& image, const std::string& folder, int depth, int& entries) {
    if (depth > kMaxDepth)
        return;
    std::vector<DiscEntry> listed;
    try {
        listed = image.listFolder(folder);
    } catch (const Error&) {
        return;
    }
    for (const DiscEntry& entry : listed) {
        if (++entries > kMaxEntries)
            return;
        if (entry.folder) {
            readAll(image, entry.path, depth + 1, entries);
            continue;
        }
        try {
            if (image.readFile(entry.path).size() != entry.size)
                std::abort();
        } catch (const Error&) {
        }
    }
}

// Decodes the first hunks straight through the CHD reader, the track list's
// checks aside.
void readHunks(const fs::path& file) {
    std::unique_ptr<ChdFile> chd;
    try {
        chd = ChdFile::open(fileImageBytes(file));
        chdTracks(*chd);
    } catch (const Error&) {
        if (!chd)
            return;
    }
    std::string hunk(chd->hunkBytes(), '\0');
    const uint64_t hunks = std::min<uint64_t>(kMaxHunksRead, chd->length() / chd->hunkBytes());
    for (uint64_t i = 0; i < hunks; ++i)
        chd->read(i * chd->hunkBytes(), hunk.data(), hunk.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path image = scratch() / "image.chd";
    {
        std::ofstream out(image, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    readHunks(image);
    try {
        const auto disc = DiscImage::open(image);
        int entries = 0;
        readAll(*disc, "", 0, entries);
        disc->identity();
    } catch (const Error& e) {
        if (std::string(e.what()).find(" is not a disc image: ") == std::string::npos)
            std::abort();
    }
    return 0;
}
