/*
 * Reads the mount table as text and finds a mounted cover disc in it. `mountedCoverDisc` gets the
 * text from `mountTable`, turns it into mount points in table order with `mountPoints`, and walks
 * them from last to first, so the most recent mount holding the disc data file is the one chosen.
 * `mountSource` scans the same text on its own to match a point to its device, and the escapes in
 * both fields are decoded the same way.
 */
#include "platform/disc/MountedDisc.h"

#include "common/DiscFiles.h"
#include "common/FolderDisc.h"
#include "discdata/DiscData.h"

#include <cstdlib>
#include <sstream>

namespace fs = std::filesystem;

namespace quendra {

namespace {

bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

std::string unescaped(std::string_view field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // A backslash counts as an escape only when three octal digits follow it. Otherwise the
        // backslash is copied as it is, as is a backslash too near the end.
        if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) &&
            isOctalDigit(field[i + 2]) && isOctalDigit(field[i + 3])) {
            // The digits are read as base 8: "\040" gives 0*64 + 4*8 + 0 = 32, a blank.
            out +=
                char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

} // namespace

std::vector<fs::path> mountPoints(std::string_view table) {
    std::vector<fs::path> points;
    std::istringstream lines{std::string(table)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device, point;
        // A line with fewer than two fields, such as a blank line, gives no point. Splitting on
        // whitespace keeps each point whole because blanks inside it are escaped.
        if (fields >> device >> point)
            points.emplace_back(unescaped(point));
    }
    return points;
}

std::optional<std::string> mountSource(std::string_view table, const fs::path& point) {
    std::optional<std::string> source;
    std::istringstream lines{std::string(table)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device, mounted;
        // The last mount at a point hides those before it.
        if (fields >> device >> mounted && fs::path(unescaped(mounted)) == point)
            source = unescaped(device);
    }
    return source;
}

std::string mountTable() {
    const char* injected = std::getenv("QUENDRA_MOUNTS");
    // An unset or empty $QUENDRA_MOUNTS falls back to /proc/self/mounts. A table that cannot be
    // read becomes empty text, so no mount point is found.
    return readFileIfPresent(injected && *injected ? injected : "/proc/self/mounts").value_or("");
}

std::optional<fs::path> mountedCoverDisc() {
    const std::vector<fs::path> points = mountPoints(mountTable());
    for (auto point = points.rbegin(); point != points.rend(); ++point) {
        if (FolderDisc(DiscPaths(*point)).isFile(kDiscDataFile))
            return *point;
    }
    return std::nullopt;
}

} // namespace quendra
