/*
 * Decodes UTF-8 into code points leniently: a sequence that is cut short or has a bad continuation
 * byte yields its lead byte as a code point, and decoding resumes at the next byte.
 */
#include "tools/demo_disc/Ansi.h"

namespace quendra::demodisc {

std::u32string codePoints(std::string_view utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        // This is true only when the sequence's last continuation byte exists.
        bool complete = i + extra < utf8.size();
        for (int k = 1; complete && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            complete = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!complete) {
            cp = byte;
            extra = 0;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

} // namespace quendra::demodisc
