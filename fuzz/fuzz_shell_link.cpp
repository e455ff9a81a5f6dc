// Reads arbitrary bytes as a Windows shortcut.
#include "common/Error.h"
#include "formats/ShellLink.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace quendra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        readShellLink(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Error&) {
    }
    return 0;
}
