#include "formats/Wave.h"

#include "common/Error.h"

#include <algorithm>
#include <optional>

namespace quendra {

namespace {

constexpr const char* kWaveInvalid = "Wave is invalid";

uint32_t readU32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t readU16(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

void putU16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

struct Format {
    uint32_t rate;
    uint16_t channels;
    uint16_t bits;
};

// The mixer plays integer PCM of 8 or 16 bits in one or two channels; other
// encodings (compressed, float, extensible, wider samples) are refused here
// rather than played as noise.
Format readFormat(std::string_view chunk) {
    if (chunk.size() < 16)
        throw Error(kWaveInvalid);
    uint16_t tag = readU16(chunk, 0);
    Format f{readU32(chunk, 4), readU16(chunk, 2), readU16(chunk, 14)};
    if (tag != 1 || (f.channels != 1 && f.channels != 2) || (f.bits != 8 && f.bits != 16) ||
        f.rate == 0)
        throw Error(kWaveInvalid);
    return f;
}

PcmSound decode(const Format& f, std::string_view data) {
    PcmSound sound;
    sound.rate = f.rate;
    sound.channels = f.channels;
    size_t bytesPerFrame = size_t(f.channels) * (f.bits / 8);
    // A trailing partial frame cannot be played and is dropped.
    size_t count = data.size() / bytesPerFrame * f.channels;
    sound.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (f.bits == 8)
            sound.samples[i] = int16_t((int(uint8_t(data[i])) - 128) * 256);
        else
            sound.samples[i] = int16_t(readU16(data, 2 * i));
    }
    return sound;
}

} // namespace

PcmSound readWave(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        throw Error(kWaveInvalid);
    std::optional<Format> format;
    size_t pos = 12;
    while (bytes.size() - pos >= 8) {
        std::string_view id = bytes.substr(pos, 4);
        uint32_t length = readU32(bytes, pos + 4);
        pos += 8;
        // A chunk may claim more than is stored: it gets what is there.
        std::string_view body = bytes.substr(pos, std::min<size_t>(length, bytes.size() - pos));
        if (id == "data") {
            if (!format)
                throw Error(kWaveInvalid);
            return decode(*format, body);
        }
        if (id == "fmt ")
            format = readFormat(body);
        // Skipped by exactly the stated length, odd or not.
        pos += body.size();
    }
    throw Error(kWaveInvalid);
}

std::string writeWave(const PcmSound& sound) {
    uint32_t dataBytes = uint32_t(sound.samples.size() * 2);
    std::string out = "RIFF";
    putU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    putU32(out, 16);
    putU16(out, 1);
    putU16(out, sound.channels);
    putU32(out, sound.rate);
    putU32(out, sound.rate * sound.channels * 2);
    putU16(out, uint16_t(sound.channels * 2));
    putU16(out, 16);
    out += "data";
    putU32(out, dataBytes);
    for (int16_t s : sound.samples)
        putU16(out, uint16_t(s));
    return out;
}

} // namespace quendra
