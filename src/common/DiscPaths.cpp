/*
 * Maps a path spelled as the disc data spells it to a path of this machine. split picks a base
 * (the disc root, the filesystem root or a drive root) and walkPath reduces the rest to parts and
 * climbs. The resolvers then match each part against the real folders through matchEntry, and
 * liesWithin tells whether a resolved file stays under a folder.
 */
#include "common/DiscPaths.h"

#include "common/FileNames.h"
#include "common/Text.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace quendra {

namespace {

// The entry of `dir` named `name`: the exact name first, else the first entry
// (in sorted order, so the choice is stable) that is the same file name.
std::optional<fs::path> matchEntry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    fs::path exact = dir / name;
    // symlink_status does not follow a link, so a link whose target is gone still counts as an
    // exact match.
    if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec)
        return exact;
    std::optional<std::string> best;
    const std::string key = fileNameKey(name);
    // A folder that cannot be read, or a listing that fails partway, ends the search with what was
    // seen so far. Among several names with the same key, the lowest in string order wins.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (fileNameKey(candidate) == key && (!best || candidate < *best))
            best = candidate;
    }
    if (!best)
        return std::nullopt;
    return dir / *best;
}

} // namespace

bool isDriveSpec(std::string_view s) {
    return s.size() >= 2 && s[1] == ':' &&
           ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z'));
}

PathSteps walkPath(std::string_view path) {
    PathSteps steps;
    size_t start = 0;
    // The loop also runs when start equals the size, which handles an empty last part. For
    // example, "a\..\..\b/./c" gives parts b and c, climbs 1, and sets stepsBack.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            steps.stepsBack = true;
            if (steps.parts.empty())
                ++steps.climbs;
            else
                steps.parts.pop_back();
        } else if (!part.empty() && part != ".") {
            steps.parts.emplace_back(part);
        }
        start = end + 1;
    }
    return steps;
}

bool liesWithin(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path canonicalFolder = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const fs::path resolved = fs::weakly_canonical(file, ec);
    if (ec)
        return false;
    const fs::path relative = resolved.lexically_relative(canonicalFolder);
    // The folder itself gives "." and so counts as within. Two paths with no relative way between
    // them give an empty result and do not.
    return !relative.empty() && *relative.begin() != "..";
}

DiscPaths::DiscPaths(fs::path discRoot) {
    std::error_code ec;
    fs::path absolute = fs::absolute(discRoot, ec);
    root_ = (ec ? discRoot : absolute).lexically_normal();
    // A root with a trailing separator has an empty file name, so "/discs/q/" becomes "/discs/q".
    // The filesystem root "/" is kept as it is.
    if (root_.has_filename() == false && root_ != root_.root_path())
        root_ = root_.parent_path();
}

std::string DiscPaths::currentDirectoryText() const {
    std::string text = root_.string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

std::optional<fs::path> DiscPaths::driveRoot(char letter) {
    char upper = upperCase1252(letter);
    std::string variable = std::string("QUENDRA_DRIVE_") + upper;
    // An empty variable counts as unset. Only drive C falls back to a folder under HOME.
    if (const char* value = std::getenv(variable.c_str()); value && *value)
        return fs::path(value);
    if (upper != 'C')
        return std::nullopt;
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return std::nullopt;
    return fs::path(home) / ".local/share/quendra/drive_c";
}

std::optional<DiscPaths::Split> DiscPaths::split(std::string_view spelled) const {
    Split result;
    std::string_view rest = spelled;
    if (isDriveSpec(rest)) {
        auto drive = driveRoot(rest[0]);
        if (!drive)
            return std::nullopt;
        result.base = *drive;
        rest.remove_prefix(2);
    } else if (!rest.empty() && (rest[0] == '/' || rest[0] == '\\')) {
        result.base = "/";
    } else {
        result.base = root_;
    }
    PathSteps steps = walkPath(rest);
    // Each climb moves the base to its parent. For example, "..\x" from root /d/q gives base /d
    // and the single part x, and the parent of "/" is "/" itself.
    for (int i = 0; i < steps.climbs; ++i)
        result.base = result.base.parent_path();
    result.components = std::move(steps.parts);
    return result;
}

std::optional<fs::path> DiscPaths::resolveExisting(std::string_view spelled) const {
    if (spelled.empty())
        return std::nullopt;
    auto parts = split(spelled);
    if (!parts)
        return std::nullopt;
    fs::path current = parts->base;
    std::error_code ec;
    if (!fs::exists(current, ec))
        return std::nullopt;
    for (const auto& component : parts->components) {
        auto next = matchEntry(current, component);
        if (!next)
            return std::nullopt;
        current = *next;
    }
    // matchEntry accepts a dangling link, but fs::exists follows links, so a path that ends in a
    // dangling link names nothing.
    if (!fs::exists(current, ec))
        return std::nullopt;
    return current;
}

std::optional<fs::path> DiscPaths::resolveForWrite(std::string_view spelled) const {
    auto parts = split(spelled);
    if (!parts || parts->components.empty())
        return std::nullopt;
    fs::path current = parts->base;
    // Every part before the last must already exist as a folder. The last part may be missing, and
    // then it keeps its spelling: "Engine\new.txt" with a folder ENGINE gives ENGINE/new.txt.
    for (size_t i = 0; i + 1 < parts->components.size(); ++i) {
        auto next = matchEntry(current, parts->components[i]);
        std::error_code ec;
        if (!next || !fs::is_directory(*next, ec))
            return std::nullopt;
        current = *next;
    }
    const std::string& last = parts->components.back();
    if (auto existing = matchEntry(current, last))
        return existing;
    return current / last;
}

} // namespace quendra
