#include "form/DiscFolder.h"

#include "discdata/DiscData.h"

#include <algorithm>

namespace quendra {

std::optional<std::string> notADiscMessage(const DiscFileAccess& disc) {
    // Named the way paths are written on this system.
    std::string shown(kDiscDataFile);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    const std::optional<DiscEntry> data = disc.find(kDiscDataFile);
    if (data && !data->folder)
        return std::nullopt;
    return disc.description() + " is not a disc: " + shown +
           (data ? " is not a file" : " is missing");
}

} // namespace quendra
