#pragma once

#include "common/Error.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quendra {

constexpr const char* kStreamReadError = "Stream read error";

// Little-endian reads from a byte range that never trust a length: every read
// checks what is left first and throws "Stream read error" when it runs short.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    size_t position() const { return pos_; }
    size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }

    uint8_t peekU8() const {
        need(1);
        return uint8_t(bytes_[pos_]);
    }
    uint8_t u8() {
        uint8_t v = peekU8();
        ++pos_;
        return v;
    }
    uint16_t u16() {
        std::string_view b = bytes(2);
        return uint16_t(uint8_t(b[0]) | (uint8_t(b[1]) << 8));
    }
    uint32_t u32() {
        std::string_view b = bytes(4);
        return uint32_t(uint8_t(b[0])) | (uint32_t(uint8_t(b[1])) << 8) |
               (uint32_t(uint8_t(b[2])) << 16) | (uint32_t(uint8_t(b[3])) << 24);
    }
    int8_t i8() { return int8_t(u8()); }
    int16_t i16() { return int16_t(u16()); }
    int32_t i32() { return int32_t(u32()); }

    std::string_view bytes(uint64_t count) {
        need(count);
        std::string_view b = bytes_.substr(pos_, size_t(count));
        pos_ += size_t(count);
        return b;
    }
    void skip(uint64_t count) { bytes(count); }

    // One length byte, then that many bytes.
    std::string_view shortString() { return bytes(u8()); }

    std::string_view rest() { return bytes(remaining()); }

  private:
    void need(uint64_t count) const {
        if (count > remaining()) {
            throw Error(kStreamReadError);
        }
    }

    std::string_view bytes_;
    size_t pos_ = 0;
};

// Little-endian writes appended to a byte string.
class ByteWriter {
  public:
    void u8(uint8_t v) { out_.push_back(char(v)); }
    void u16(uint16_t v) {
        u8(uint8_t(v));
        u8(uint8_t(v >> 8));
    }
    void u32(uint32_t v) {
        u16(uint16_t(v));
        u16(uint16_t(v >> 16));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void bytes(std::string_view b) { out_.append(b); }
    // Callers keep short strings under 256 bytes.
    void shortString(std::string_view s) {
        u8(uint8_t(s.size()));
        bytes(s);
    }
    // Overwrites four bytes written earlier (a length known only afterwards).
    void patchU32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out_[at + i] = char(uint8_t(v >> (8 * i)));
        }
    }

    size_t size() const { return out_.size(); }
    std::string& str() { return out_; }

  private:
    std::string out_;
};

} // namespace quendra
