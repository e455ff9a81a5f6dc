#include "form/BitmapFile.h"

namespace quendra {

Picture LoadBitmapFile(const DiscFileAccess& disc, std::string_view fileName) {
    std::string file = disc.readFile(fileName);
    // A bitmap payload is the file image behind its 4-byte length.
    uint32_t size = static_cast<uint32_t>(file.size());
    std::string payload;
    payload.reserve(file.size() + 4);
    for (int shift = 0; shift < 32; shift += 8)
        payload += static_cast<char>((size >> shift) & 0xFF);
    payload += file;
    return Picture::readBitmapPayload(payload);
}

} // namespace quendra
