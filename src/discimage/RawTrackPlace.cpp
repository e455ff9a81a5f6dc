#include "discimage/RawTrackPlace.h"

#include <array>
#include <cstring>
#include <fstream>

namespace quendra {

namespace {

constexpr size_t kRawSectorBytes = 2352;
// The first track's first sector lies two seconds into the disc.
constexpr uint32_t kFirstTrackAddress = 150;
constexpr std::array<uint8_t, 12> kSync{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

std::optional<uint32_t> fromBcd(uint8_t byte) {
    if ((byte >> 4) > 9 || (byte & 0x0F) > 9)
        return std::nullopt;
    return uint32_t((byte >> 4) * 10 + (byte & 0x0F));
}

} // namespace

std::optional<DataTrackPlace> rawTrackPlace(const std::filesystem::path& file) {
    std::array<uint8_t, 16> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()))
        return std::nullopt;
    if (std::memcmp(head.data(), kSync.data(), kSync.size()) != 0)
        return std::nullopt;
    const auto minute = fromBcd(head[12]);
    const auto second = fromBcd(head[13]);
    const auto frame = fromBcd(head[14]);
    const uint8_t mode = head[15];
    if (!minute || !second || !frame || *second >= 60 || *frame >= 75 || (mode != 1 && mode != 2))
        return std::nullopt;
    const uint32_t address = (*minute * 60 + *second) * 75 + *frame;
    if (address > kFirstTrackAddress)
        return std::nullopt;
    DataTrackPlace place;
    place.file = file.filename().string();
    place.offset = uint64_t(kFirstTrackAddress - address) * kRawSectorBytes;
    place.layout = mode == 1 ? SectorLayout{2352, 16} : SectorLayout{2352, 24};
    return place;
}

} // namespace quendra
