// Reads arbitrary bytes as a cue sheet and as a TOC file. Either names a
// data track whose layout is one a CD holds, or refuses with a reason.
#include "common/Error.h"
#include "discimage/CueSheet.h"
#include "discimage/TocSheet.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace quendra;

namespace {

bool knownSectorBytes(uint32_t bytes) {
    return bytes == 2048 || bytes == 2336 || bytes == 2352;
}

void check(const DataTrackPlace& place) {
    const SectorLayout layout = place.layout;
    // A data track's sectors, alone or each with its subchannel after it.
    const uint32_t ownBytes = layout.sectorBytes - layout.subchannelBytes;
    const bool known =
        (layout.subchannelBytes == 0 || layout.subchannelBytes == kSubchannelBytes) &&
        knownSectorBytes(ownBytes);
    if (!known || layout.payloadOffset + 2048 > ownBytes || place.file.empty())
        std::abort();
}

template <typename Parse> void parse(Parse dataTrack, std::string_view sheet) {
    try {
        check(dataTrack(sheet));
    } catch (const Error& e) {
        if (e.message().empty())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view sheet(reinterpret_cast<const char*>(data), size);
    parse(cueSheetDataTrack, sheet);
    parse(tocDataTrack, sheet);
    return 0;
}
