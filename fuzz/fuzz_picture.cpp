// Feeds arbitrary bytes to the two picture payload readers (the first byte
// picks "TBitmap" or "TDIB") and decodes what they give; a picture read must
// write back to a payload that reads to the same pixels and writes the same.
#include "common/Error.h"
#include "formats/Picture.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace quendra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    bool bitmap = data[0] & 1;
    std::string_view payload(reinterpret_cast<const char*>(data + 1), size - 1);
    auto read = [bitmap](std::string_view bytes) {
        return bitmap ? Picture::readBitmapPayload(bytes) : Picture::readDibPayload(bytes);
    };
    Picture picture;
    try {
        picture = read(payload);
    } catch (const Error&) {
        return 0;
    }
    const std::vector<Pixel>& pixels = picture.pixels();
    if (pixels.size() != size_t(picture.width()) * size_t(picture.height())) {
        std::abort();
    }
    picture.palette();
    if (picture.empty()) {
        return 0;
    }

    std::string written = picture.writePayload();
    Picture again = read(written); // must not throw
    if (again.kind() != picture.kind() || again.pixels() != pixels ||
        again.writePayload() != written) {
        std::abort();
    }
    return 0;
}
