#include "pages/DiscPageFiles.h"

#include "common/DiscPaths.h"
#include "common/Error.h"
#include "pages/PageAddress.h"

namespace quendra {

namespace {

// The path below the disc root, or nothing when it could name anything else.
std::optional<std::string> pathBelowRoot(std::string_view escapedPath) {
    std::string path = percentDecoded(escapedPath);
    if (path.starts_with('/'))
        path.erase(0, 1);
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find('\0') != std::string::npos)
        return std::nullopt;
    // A drive letter goes through the drive map of this machine.
    if (path.size() >= 2 && path[1] == ':')
        return std::nullopt;
    if (walkPath(path).stepsBack)
        return std::nullopt;
    return path;
}

} // namespace

DiscPageFile readDiscPageFile(const DiscFileAccess& disc, std::string_view escapedPath) {
    using Kind = DiscPageFile::Kind;
    const auto path = pathBelowRoot(escapedPath);
    if (!path)
        return {Kind::Refused, {}};
    const auto entry = disc.find(*path);
    if (!entry || entry->folder)
        return {Kind::Missing, {}};
    if (entry->outsideDisc)
        return {Kind::Refused, {}};
    try {
        return {Kind::Served, disc.readFile(*path)};
    } catch (const Error&) {
        return {Kind::Missing, {}};
    }
}

} // namespace quendra
