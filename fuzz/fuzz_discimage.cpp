// Opens arbitrary bytes as a disc image and reads every file and folder it
// lists. The first byte chooses the kind of image the rest is written as: an
// ISO 9660 file, raw sectors without a cue sheet, raw sectors with a cue
// sheet naming them, a cue sheet naming a small bin, or an NRG image.
#include "common/Error.h"
#include "discimage/DiscImage.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

using namespace quendra;
namespace fs = std::filesystem;

namespace {

// Enough to reach every file of a small image without letting a damaged
// one run for long.
constexpr int kMaxDepth = 12;
constexpr int kMaxEntries = 2000;

const fs::path& scratch() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "fuzz-discimage-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

void write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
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
        const auto found = image.find(entry.path);
        if (!found || found->folder != entry.folder)
            std::abort();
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const fs::path& dir = scratch();
    fs::path image;
    switch (data[0] % 5) {
    case 0:
        image = dir / "image.iso";
        write(image, bytes);
        break;
    case 1:
        image = dir / "alone.bin";
        write(image, bytes);
        break;
    case 2:
        image = dir / "track.cue";
        write(dir / "track.bin", bytes);
        write(image, "FILE \"track.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
        break;
    case 3:
        image = dir / "sheet.cue";
        write(dir / "small.bin", std::string(2352 * 20, '\0'));
        write(image, bytes);
        break;
    default:
        image = dir / "image.nrg";
        write(image, bytes);
        break;
    }
    try {
        const auto disc = DiscImage::open(image);
        int entries = 0;
        readAll(*disc, "", 0, entries);
        disc->find("engine\\data\\discdata.qdx");
        // The launch cache's key reads descriptors and path tables itself.
        disc->identity();
    } catch (const Error& e) {
        if (std::string(e.what()).find(" is not a disc image: ") == std::string::npos)
            std::abort();
    }
    return 0;
}
