#include "discimage/RawTrackPlace.h"

#include "common/Error.h"
#include "discimage/CdLayout.h"

#include <array>
#include <cstring>
#include <fstream>

namespace quendra {

namespace {

// How many sectors after the first must agree on the stride: a few, so that
// one damaged sector does not decide it.
constexpr uint32_t kSectorsChecked = 4;
constexpr std::array<uint8_t, 12> kSync{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

std::optional<uint32_t> fromBcd(uint8_t byte) {
    if ((byte >> 4) > 9 || (byte & 0x0F) > 9)
        return std::nullopt;
    return uint32_t((byte >> 4) * 10 + (byte & 0x0F));
}

struct Header {
    uint32_t address;
    uint8_t mode;
};

// The header of a raw mode 1 or mode 2 sector whose first bytes these are,
// or nothing when they start no such sector.
std::optional<Header> headerOf(const std::array<uint8_t, cd::kRawHeaderBytes>& head) {
    if (std::memcmp(head.data(), kSync.data(), kSync.size()) != 0)
        return std::nullopt;
    const auto minute = fromBcd(head[12]);
    const auto second = fromBcd(head[13]);
    const auto frame = fromBcd(head[14]);
    const uint8_t mode = head[15];
    const auto time =
        minute && second && frame ? cd::framesOf(*minute, *second, *frame) : std::nullopt;
    if (!time || (mode != 1 && mode != 2))
        return std::nullopt;
    return Header{uint32_t(*time), mode};
}

// The header of the raw mode 1 or mode 2 sector starting at byte `at`, or
// nothing when no such sector starts there.
std::optional<Header> headerAt(std::ifstream& in, uint64_t at) {
    std::array<uint8_t, cd::kRawHeaderBytes> head{};
    in.clear();
    if (!in.seekg(std::streamoff(at)) ||
        !in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size())))
        return std::nullopt;
    return headerOf(head);
}

std::optional<uint64_t> sectorOf(const std::optional<Header>& header) {
    return header ? cd::sectorOfTime(header->address) : std::nullopt;
}

// How many of the sectors after the first start where sectors of `stride`
// bytes would, with the next address and the same mode.
uint32_t sectorsFollowing(std::ifstream& in, const Header& first, uint32_t stride) {
    uint32_t found = 0;
    for (uint32_t i = 1; i <= kSectorsChecked; ++i) {
        const auto header = headerAt(in, uint64_t(i) * stride);
        if (header && header->address == first.address + i && header->mode == first.mode)
            ++found;
    }
    return found;
}

} // namespace

std::optional<uint64_t> rawSectorAddress(const std::filesystem::path& file, uint64_t at) {
    std::ifstream in(file, std::ios::binary);
    return sectorOf(headerAt(in, at));
}

std::optional<uint64_t> rawSectorAddress(const ImageBytes& bytes, uint64_t at) {
    std::array<uint8_t, cd::kRawHeaderBytes> head{};
    if (!bytes.read(at, reinterpret_cast<char*>(head.data()), head.size()))
        return std::nullopt;
    return sectorOf(headerOf(head));
}

std::optional<DataTrackPlace> rawTrackPlace(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const auto first = headerAt(in, 0);
    if (!first)
        return std::nullopt;
    const uint32_t plain = sectorsFollowing(in, *first, cd::kRawSectorBytes);
    const uint32_t withSub =
        sectorsFollowing(in, *first, cd::kRawSectorBytes + cd::kSubchannelBytes);
    if (plain > 0 && withSub > 0)
        throw Error("its raw sectors follow each other both every 2352 bytes and every 2448 "
                    "bytes (with subchannel)");
    // A file of a single sector, or whose next sectors are damaged, is read
    // as the common layout.
    const SectorLayout layout =
        first->mode == 1
            ? SectorLayout{cd::kRawSectorBytes, cd::kRawHeaderBytes}
            : SectorLayout{cd::kRawSectorBytes, cd::kRawHeaderBytes + cd::kXaSubheaderBytes};
    DataTrackPlace place;
    place.file = file.filename().string();
    place.layout = withSub > 0 ? withSubchannel(layout) : layout;
    place.first = first->address <= cd::kPregapSectors;
    if (place.first)
        place.offset = uint64_t(cd::kPregapSectors - first->address) * place.layout.sectorBytes;
    else
        place.address = first->address - cd::kPregapSectors;
    return place;
}

} // namespace quendra
