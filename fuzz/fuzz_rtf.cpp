// Feeds arbitrary bytes to the readme reader, as rich text and as plain text.
// The result must stay in proportion to the input and hold valid UTF-8.
#include "formats/Rtf.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace quendra;

namespace {

bool validUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t length = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + length > s.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

void check(const RichText& text, size_t inputSize) {
    size_t bytes = 0;
    if (text.paragraphs.size() > inputSize + 1)
        std::abort();
    for (const auto& paragraph : text.paragraphs) {
        for (const auto& run : paragraph.runs) {
            if (run.text.empty() || !validUtf8(run.text) || !validUtf8(run.format.face))
                std::abort();
            bytes += run.text.size();
        }
    }
    // A byte of input gives at most one character of at most four bytes.
    if (bytes > 4 * inputSize)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(parseRtf(bytes), size);
    check(parsePlainText(bytes), size);
    return 0;
}
