// Feeds arbitrary bytes to the image-list file reader and decodes every
// picture it gives; whatever was read must write, read back to the same
// items and write again to the same bytes.
#include "common/Error.h"
#include "formats/Picture.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace quendra;

namespace {

bool sameItems(const std::vector<PictureItemData>& a, const std::vector<PictureItemData>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const PictureItemData& x = a[i];
        const PictureItemData& y = b[i];
        if (x.name != y.name || x.patternWidth != y.patternWidth ||
            x.patternHeight != y.patternHeight || x.skipWidth != y.skipWidth ||
            x.skipHeight != y.skipHeight || x.systemMemory != y.systemMemory ||
            x.transparent != y.transparent || x.transparentColor != y.transparentColor ||
            x.picture.kind() != y.picture.kind() || x.picture.width() != y.picture.width() ||
            x.picture.height() != y.picture.height() || x.picture.pixels() != y.picture.pixels()) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<PictureItemData> items;
    try {
        readPictureCollection(std::string_view(reinterpret_cast<const char*>(data), size), items);
    } catch (const Error&) {
    }
    for (const PictureItemData& item : items) {
        const std::vector<Pixel>& pixels = item.picture.pixels();
        if (pixels.size() != size_t(item.picture.width()) * size_t(item.picture.height())) {
            std::abort();
        }
    }

    std::string written = writePictureCollection(items);
    std::vector<PictureItemData> again;
    readPictureCollection(written, again); // must not throw
    if (!sameItems(items, again) || writePictureCollection(again) != written) {
        std::abort();
    }
    return 0;
}
