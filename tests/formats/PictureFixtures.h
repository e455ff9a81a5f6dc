#pragma once

// Small hand-made picture payloads and image-list streams for the reader tests.

#include "common/Error.h"
#include "formats/Color.h"
#include "support/ErrorOf.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quendra::fixtures {

inline void put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}

inline void put32(std::string& s, uint32_t v) {
    put16(s, uint16_t(v));
    put16(s, uint16_t(v >> 16));
}

inline std::string le32(uint32_t v) {
    std::string s;
    put32(s, v);
    return s;
}

inline std::string shortString(std::string_view text) {
    return std::string(1, char(text.size())) + std::string(text);
}

// One stored row of the given bytes, padded to whole 32-bit words.
inline std::string row(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) {
        s.push_back(char(b));
    }
    s.resize((s.size() + 3) / 4 * 4, '\0');
    return s;
}

using test::errorOf;

// A device-independent bitmap: header, masks, colour table, then `pixels`.
struct Dib {
    uint32_t headerSize = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> masks{};
    std::vector<TColor> colors{}; // $00BBGGRR
    std::string pixels{};

    std::string bytes() const {
        std::string s;
        put32(s, headerSize);
        if (headerSize == 12) {
            put16(s, uint16_t(width));
            put16(s, uint16_t(height));
            put16(s, planes);
            put16(s, bitCount);
        } else {
            put32(s, uint32_t(width));
            put32(s, uint32_t(height));
            put16(s, planes);
            put16(s, bitCount);
            put32(s, compression);
            put32(s, imageSize);
            put32(s, 0);
            put32(s, 0);
            put32(s, colorsUsed);
            put32(s, 0);
        }
        // Headers longer than 40 bytes hold the masks as their next fields.
        for (uint32_t m : masks) {
            put32(s, m);
        }
        if (headerSize > 40) {
            s.append(headerSize - 40 - 4 * masks.size(), '\0');
        }
        for (TColor c : colors) {
            s.push_back(char((c >> 16) & 0xFF));
            s.push_back(char((c >> 8) & 0xFF));
            s.push_back(char(c & 0xFF));
            if (headerSize != 12) {
                s.push_back('\0');
            }
        }
        return s + pixels;
    }
};

// A "TBitmap" payload: the length, then a bitmap file image around `dib`.
inline std::string bitmapPayload(const std::string& dib, uint32_t pixelOffset = 0,
                                 std::string_view magic = "BM") {
    std::string image(magic);
    put32(image, uint32_t(14 + dib.size()));
    put32(image, 0);
    put32(image, pixelOffset); // 0: the pixels follow the colour table
    image += dib;
    return le32(uint32_t(image.size())) + image;
}

// The resource header in front of a component stream.
inline std::string container(const std::string& stream,
                             std::string_view resourceName = "QUENDRAPICTURECOLLECTION") {
    std::string file = "\xFF\x0A";
    file += '\0';
    file += std::string(resourceName) + '\0' + "\x30\x10" + le32(uint32_t(stream.size()));
    return file + stream;
}

// The component stream up to the value of its "List" property.
inline std::string streamStart() {
    return "TPF0" + shortString("TPictureCollectionComponent") + shortString("") +
           shortString("List");
}

// An image-list file around the given collection items (each the bytes
// between an item's type-1 byte and its closing 0 byte).
inline std::string listFile(const std::vector<std::string>& items,
                            std::string_view resourceName = "QUENDRAPICTURECOLLECTION") {
    std::string stream = streamStart() + '\x0E';
    for (const std::string& item : items) {
        stream += '\x01' + item + '\0';
    }
    stream += std::string(3, '\0');
    return container(stream, resourceName);
}

// One property of an item: its name, then the value bytes as given.
inline std::string prop(std::string_view name, std::string_view value) {
    return shortString(name) + std::string(value);
}

inline std::string int8Value(int8_t v) {
    return std::string("\x02") + char(v);
}

inline std::string identValue(std::string_view ident) {
    return "\x07" + shortString(ident);
}

inline std::string dataValue(std::string_view className, std::string_view payload) {
    std::string data = shortString(className) + std::string(payload);
    return "\x0A" + le32(uint32_t(data.size())) + data;
}

} // namespace quendra::fixtures
