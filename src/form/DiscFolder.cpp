#include "form/DiscFolder.h"

#include "common/DiscPaths.h"
#include "discdata/DiscData.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace quendra {

std::optional<std::string> notADiscMessage(const fs::path& folder) {
    auto refused = [&folder](const std::string& why) {
        return folder.string() + " is not a disc: " + why;
    };
    std::error_code ec;
    fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status))
        return refused("no such folder");
    if (!fs::is_directory(status))
        return refused("not a folder");
    // Named the way paths are written on this system.
    std::string shown(kDiscDataFile);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    std::optional<fs::path> data = DiscPaths(folder).resolveExisting(kDiscDataFile);
    if (!data)
        return refused(shown + " is missing");
    if (!fs::is_regular_file(*data, ec))
        return refused(shown + " is not a file");
    return std::nullopt;
}

} // namespace quendra
