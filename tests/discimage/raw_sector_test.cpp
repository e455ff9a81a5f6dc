// Raw mode 1 and mode 2 form 1 sectors as iso2bincue writes them: the
// layout, the EDC and the two Reed-Solomon parities, and the subchannel
// after them, each checked by arithmetic of its own.

#include "RawSector.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace quendra::rawsector {
namespace {

// GF(2^8) with x^8 + x^4 + x^3 + x^2 + 1, by logarithms.
struct Field {
    std::array<uint8_t, 512> exp{};
    std::array<int, 256> log{};
    Field() {
        int value = 1;
        for (int i = 0; i < 255; ++i) {
            exp[size_t(i)] = exp[size_t(i + 255)] = uint8_t(value);
            log[size_t(value)] = i;
            value = (value << 1) ^ ((value & 0x80) ? 0x11D : 0);
        }
    }
    uint8_t times(uint8_t a, int alphaPower) const {
        return a == 0 ? 0 : exp[size_t((log[a] + alphaPower) % 255)];
    }
};

// Both checks of a Reed-Solomon code word with two parity symbols:
// the plain sum and the sum weighted by alpha^(n-1-i) are zero.
bool codeWordHolds(const Field& field, const std::vector<uint8_t>& word) {
    uint8_t plain = 0;
    uint8_t weighted = 0;
    const int n = int(word.size());
    for (int i = 0; i < n; ++i) {
        plain ^= word[size_t(i)];
        weighted ^= field.times(word[size_t(i)], n - 1 - i);
    }
    return plain == 0 && weighted == 0;
}

// From the header on, 1118 two-byte words (1032 of data and EDC, 43 x 2 of
// P parity) in two byte planes, each a set of P and Q code words.
void expectParityHolds(const Field& field, const std::array<uint8_t, kRawBytes>& sector) {
    const uint8_t* words = sector.data() + kHeaderOffset;
    for (size_t plane = 0; plane < 2; ++plane) {
        // P: the 43 columns of 24 words, with two P words below each.
        for (size_t column = 0; column < 43; ++column) {
            std::vector<uint8_t> word;
            for (size_t row = 0; row < 26; ++row)
                word.push_back(words[2 * (43 * row + column) + plane]);
            EXPECT_TRUE(codeWordHolds(field, word)) << "P column " << column;
        }
        // Q: the 26 diagonals through the 26 rows of 43 words, with two Q
        // words after each.
        for (size_t diagonal = 0; diagonal < 26; ++diagonal) {
            std::vector<uint8_t> word;
            for (size_t step = 0; step < 43; ++step)
                word.push_back(words[2 * ((44 * step + 43 * diagonal) % 1118) + plane]);
            word.push_back(words[2 * (1118 + diagonal) + plane]);
            word.push_back(words[2 * (1118 + 26 + diagonal) + plane]);
            EXPECT_TRUE(codeWordHolds(field, word)) << "Q diagonal " << diagonal;
        }
    }
}

std::array<uint8_t, kUserBytes> userData(uint32_t seed) {
    std::array<uint8_t, kUserBytes> user{};
    for (size_t i = 0; i < user.size(); ++i)
        user[i] = uint8_t((i * 131 + seed * 7 + (i >> 5)) ^ seed);
    return user;
}

TEST(RawSector, EdcIsTheCdRomCrc) {
    const std::string_view check = "123456789";
    EXPECT_EQ(edc(std::span(reinterpret_cast<const uint8_t*>(check.data()), check.size())),
              0x6EC2EDC4u);
}

TEST(RawSector, HeaderCarriesAddressAndMode) {
    struct Case {
        int32_t lba;
        uint8_t minute, second, frame;
    };
    const Case cases[] = {{-150, 0x00, 0x00, 0x00},
                          {-1, 0x00, 0x01, 0x74},
                          {0, 0x00, 0x02, 0x00},
                          {16, 0x00, 0x02, 0x16},
                          {74, 0x00, 0x02, 0x74},
                          {4350, 0x01, 0x00, 0x00},
                          {333000 - 150 - 1, 0x73, 0x59, 0x74}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lba);
        for (int mode : {1, 2}) {
            const auto user = userData(uint32_t(c.lba));
            const auto sector =
                mode == 1 ? mode1Sector(c.lba, user) : mode2Form1Sector(c.lba, user);
            EXPECT_EQ(sector[0], 0x00);
            for (size_t i = 1; i < 11; ++i)
                EXPECT_EQ(sector[i], 0xFF);
            EXPECT_EQ(sector[11], 0x00);
            EXPECT_EQ(sector[kHeaderOffset], c.minute);
            EXPECT_EQ(sector[kHeaderOffset + 1], c.second);
            EXPECT_EQ(sector[kHeaderOffset + 2], c.frame);
            EXPECT_EQ(sector[kHeaderOffset + 3], mode);
        }
    }
}

TEST(RawSector, UserDataEdcAndParityHold) {
    const Field field;
    for (int32_t lba : {0, 17, 1234, 99999}) {
        SCOPED_TRACE(lba);
        const auto user = userData(uint32_t(lba));
        const auto sector = mode1Sector(lba, user);
        EXPECT_TRUE(std::equal(user.begin(), user.end(), sector.begin() + kUserOffset));
        const uint32_t code = edc(std::span(sector.data(), kEdcOffset));
        EXPECT_EQ(sector[kEdcOffset], uint8_t(code));
        EXPECT_EQ(sector[kEdcOffset + 3], uint8_t(code >> 24));
        for (size_t i = kEdcOffset + 4; i < kPParityOffset; ++i)
            EXPECT_EQ(sector[i], 0);
        expectParityHolds(field, sector);
    }
}

TEST(RawSector, Mode2Form1UserDataEdcAndParityHold) {
    const Field field;
    for (int32_t lba : {0, 17, 1234, 99999}) {
        SCOPED_TRACE(lba);
        const auto user = userData(uint32_t(lba));
        auto sector = mode2Form1Sector(lba, user);
        // The subheader of a data sector, twice.
        const uint8_t subheader[] = {0, 0, 0x08, 0, 0, 0, 0x08, 0};
        EXPECT_TRUE(std::equal(std::begin(subheader), std::end(subheader),
                               sector.begin() + kSubheaderOffset));
        EXPECT_TRUE(std::equal(user.begin(), user.end(), sector.begin() + kMode2UserOffset));
        const uint32_t code =
            edc(std::span(sector.data() + kSubheaderOffset, kMode2EdcOffset - kSubheaderOffset));
        EXPECT_EQ(sector[kMode2EdcOffset], uint8_t(code));
        EXPECT_EQ(sector[kMode2EdcOffset + 3], uint8_t(code >> 24));
        // The parity holds with the header taken as zero.
        std::fill_n(sector.begin() + kHeaderOffset, 4, uint8_t(0));
        expectParityHolds(field, sector);
    }
}

// The Q channel's 12 bytes, gathered from bit 6 of each subchannel byte.
std::array<uint8_t, 12> qChannel(const std::array<uint8_t, kSubchannelBytes>& bytes) {
    std::array<uint8_t, 12> q{};
    for (size_t i = 0; i < kSubchannelBytes; ++i)
        q[i / 8] = uint8_t(q[i / 8] << 1 | ((bytes[i] >> 6) & 1));
    return q;
}

// The remainder of the Q channel's bits, its CRC inverted back, divided by
// x^16 + x^12 + x^5 + 1: zero when the CRC holds.
uint32_t qRemainder(std::array<uint8_t, 12> q) {
    q[10] = uint8_t(~q[10]);
    q[11] = uint8_t(~q[11]);
    uint32_t value = 0;
    for (uint8_t byte : q)
        for (int bit = 7; bit >= 0; --bit) {
            value = value << 1 | ((byte >> bit) & 1);
            if (value & 0x10000)
                value ^= 0x11021;
        }
    return value;
}

TEST(RawSector, SubchannelCarriesThePosition) {
    struct Case {
        int32_t lba;
        uint8_t track;
        int32_t trackStart;
        bool data;
        std::array<uint8_t, 10> q;
    };
    const Case cases[] = {
        {-150, 1, 0, true, {0x41, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {-1, 1, 0, true, {0x41, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x74}},
        {0, 1, 0, true, {0x41, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00}},
        {4516, 1, 0, true, {0x41, 0x01, 0x01, 0x01, 0x00, 0x16, 0x00, 0x01, 0x02, 0x16}},
        {5000, 3, 4900, false, {0x01, 0x03, 0x01, 0x00, 0x01, 0x25, 0x00, 0x01, 0x08, 0x50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lba);
        const auto bytes = subchannel(c.lba, c.track, c.trackStart, c.data);
        const auto q = qChannel(bytes);
        EXPECT_TRUE(std::equal(c.q.begin(), c.q.end(), q.begin()));
        EXPECT_EQ(qRemainder(q), 0u);
        for (uint8_t byte : bytes) {
            // P marks the pregap; R to W are empty.
            EXPECT_EQ(byte >> 7, c.lba < c.trackStart ? 1 : 0);
            EXPECT_EQ(byte & 0x3F, 0);
        }
    }
}

} // namespace
} // namespace quendra::rawsector
