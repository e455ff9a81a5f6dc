// Feeds arbitrary bytes to the disc data reader and the lookups the front-end
// makes on start-up and in every frame; a written list must read back equal.
#include "common/Error.h"
#include "discdata/DiscData.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace quendra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DiscDataList list(splitDiscDataLines(bytes));

    for (const char* marker : {"*Spritecount", "*techsupport", "*systemrequirements", "*disctwo",
                               "*BEGIN0", "*END0", "*BANNER1"}) {
        list.FindLine(marker);
        try {
            list.MarkerValue(marker);
        } catch (const Error&) {
        }
    }
    for (int32_t n = 0; n < 4; ++n) {
        for (int32_t k = 0; k < 14; ++k) {
            try {
                list.BlockLine(n, k);
            } catch (const Error&) {
            }
        }
    }
    try {
        list.SectionItems("*BEGINUTILITIES", "*ENDUTILITIES");
    } catch (const Error&) {
    }
    for (const auto& line : list.lines())
        BlockNumberOf(line);

    // Lines never hold a line end or a NUL, so writing and reading back is exact.
    if (splitDiscDataLines(joinDiscDataLines(list.lines())) != list.lines())
        std::abort();
    return 0;
}
