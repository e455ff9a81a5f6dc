#include "RawSector.h"

#include <algorithm>

namespace quendra::rawsector {

namespace {

struct Tables {
    std::array<uint32_t, 256> crc{};
    // Multiplication by the field's generator (x^8 + x^4 + x^3 + x^2 + 1),
    // and the inverse of "multiply by (generator + 1)".
    std::array<uint8_t, 256> times2{};
    std::array<uint8_t, 256> divideBy3{};

    Tables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value >> 1) ^ ((value & 1) ? 0xD8018001u : 0);
            crc[i] = value;
            const uint8_t doubled = uint8_t((i << 1) ^ ((i & 0x80) ? 0x11D : 0));
            times2[i] = doubled;
            divideBy3[i ^ doubled] = uint8_t(i);
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

uint8_t bcd(uint32_t value) {
    return uint8_t(((value / 10) << 4) | (value % 10));
}

// One of the two Reed-Solomon product codes over the 2064 bytes from the
// header on, seen as 1032 two-byte words whose low and high bytes form
// separate codes: P runs down the 43 word columns (24 rows), Q along the 26
// diagonals (43 words). Each vector gets two parity bytes, written `vectors`
// apart.
void parity(const uint8_t* from, size_t vectors, size_t length, size_t vectorStep, size_t itemStep,
            uint8_t* to) {
    const Tables& t = tables();
    const size_t wrap = vectors * length;
    for (size_t vector = 0; vector < vectors; ++vector) {
        size_t index = (vector >> 1) * vectorStep + (vector & 1);
        uint8_t a = 0;
        uint8_t b = 0;
        for (size_t item = 0; item < length; ++item) {
            const uint8_t byte = from[index];
            index += itemStep;
            if (index >= wrap)
                index -= wrap;
            a = t.times2[uint8_t(a ^ byte)];
            b ^= byte;
        }
        a = t.divideBy3[uint8_t(t.times2[a] ^ b)];
        to[vector] = a;
        to[vector + vectors] = uint8_t(a ^ b);
    }
}

} // namespace

uint32_t edc(std::span<const uint8_t> bytes) {
    const Tables& t = tables();
    uint32_t value = 0;
    for (uint8_t byte : bytes)
        value = (value >> 8) ^ t.crc[(value ^ byte) & 0xFF];
    return value;
}

namespace {

// The sync pattern and the header: the sector's minute:second:frame address
// and its mode.
std::array<uint8_t, kRawBytes> startSector(int32_t lba, uint8_t mode) {
    std::array<uint8_t, kRawBytes> sector{};
    std::fill(sector.begin() + 1, sector.begin() + 11, uint8_t(0xFF));
    const cd::Msf time = cd::msfOf(uint32_t(lba + int32_t(kLeadInSectors)));
    sector[kHeaderOffset] = bcd(time.minutes);
    sector[kHeaderOffset + 1] = bcd(time.seconds);
    sector[kHeaderOffset + 2] = bcd(time.frames);
    sector[kHeaderOffset + 3] = mode;
    return sector;
}

void writeEdc(std::array<uint8_t, kRawBytes>& sector, size_t from, size_t at) {
    const uint32_t code = edc(std::span(sector.data() + from, at - from));
    for (int i = 0; i < 4; ++i)
        sector[at + size_t(i)] = uint8_t(code >> (8 * i));
}

void writeParity(std::array<uint8_t, kRawBytes>& sector) {
    parity(sector.data() + kHeaderOffset, 86, 24, 2, 86, sector.data() + kPParityOffset);
    parity(sector.data() + kHeaderOffset, 52, 43, 86, 88, sector.data() + kQParityOffset);
}

} // namespace

std::array<uint8_t, kRawBytes> mode1Sector(int32_t lba, std::span<const uint8_t, kUserBytes> user) {
    auto sector = startSector(lba, 1);
    std::copy(user.begin(), user.end(), sector.begin() + kUserOffset);
    writeEdc(sector, 0, kEdcOffset);
    writeParity(sector);
    return sector;
}

std::array<uint8_t, kRawBytes> mode2Form1Sector(int32_t lba,
                                                std::span<const uint8_t, kUserBytes> user) {
    auto sector = startSector(lba, 2);
    // File 0, channel 0, submode "data", no coding; written twice.
    sector[kSubheaderOffset + 2] = sector[kSubheaderOffset + 6] = 0x08;
    std::copy(user.begin(), user.end(), sector.begin() + kMode2UserOffset);
    writeEdc(sector, kSubheaderOffset, kMode2EdcOffset);
    // The parity of a form 1 sector is computed as if its header were zero,
    // so that it holds whatever address the sector is copied to.
    std::array<uint8_t, 4> header{};
    std::copy_n(sector.begin() + kHeaderOffset, 4, header.begin());
    std::fill_n(sector.begin() + kHeaderOffset, 4, uint8_t(0));
    writeParity(sector);
    std::copy(header.begin(), header.end(), sector.begin() + kHeaderOffset);
    return sector;
}

uint16_t subchannelQCrc(std::span<const uint8_t> bytes) {
    uint16_t value = 0;
    for (uint8_t byte : bytes) {
        value ^= uint16_t(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            value = uint16_t((value & 0x8000) ? (value << 1) ^ 0x1021 : value << 1);
    }
    return uint16_t(~value);
}

std::array<uint8_t, kSubchannelBytes> subchannel(int32_t lba, uint8_t track, int32_t trackStart,
                                                 bool data) {
    const bool pregap = lba < trackStart;
    const auto msf = [](uint32_t frames, uint8_t* to) {
        const cd::Msf time = cd::msfOf(frames);
        to[0] = bcd(time.minutes);
        to[1] = bcd(time.seconds);
        to[2] = bcd(time.frames);
    };
    std::array<uint8_t, 12> q{};
    // Control: a data track, or two-channel audio; copying not permitted.
    q[0] = uint8_t((data ? 0x40 : 0x00) | 0x01);
    q[1] = bcd(track);
    q[2] = pregap ? 0 : 1;
    msf(uint32_t(pregap ? trackStart - lba : lba - trackStart), q.data() + 3);
    msf(uint32_t(lba + int32_t(kLeadInSectors)), q.data() + 7);
    const uint16_t crc = subchannelQCrc(std::span(q.data(), 10));
    q[10] = uint8_t(crc >> 8);
    q[11] = uint8_t(crc);

    std::array<uint8_t, kSubchannelBytes> bytes{};
    for (size_t i = 0; i < kSubchannelBytes; ++i) {
        const bool qBit = (q[i / 8] >> (7 - i % 8)) & 1;
        bytes[i] = uint8_t((pregap ? 0x80 : 0) | (qBit ? 0x40 : 0));
    }
    return bytes;
}

} // namespace quendra::rawsector
