#include "common/FolderDisc.h"

#include "common/DiscFiles.h"
#include "common/Error.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace quendra {

namespace {

// The entry for a file or folder that exists; nothing for anything else
// (a dangling link, a device). `allowed` is the folder the disc's names may
// lead into.
std::optional<DiscEntry> entryFor(const fs::path& file, const fs::path& root,
                                  const std::optional<fs::path>& allowed) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec)
        return std::nullopt;
    DiscEntry entry;
    if (fs::is_directory(status)) {
        entry.folder = true;
    } else if (fs::is_regular_file(status)) {
        entry.size = fs::file_size(file, ec);
        if (ec)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    const fs::path relative = file.lexically_relative(root);
    const bool onDisc = !relative.empty() && *relative.begin() != "..";
    if (file == root) {
        entry.path.clear();
    } else {
        entry.path = onDisc ? relative.generic_string() : file.generic_string();
        entry.name = file.filename().string();
    }
    entry.outsideDisc = !allowed || !liesWithin(file, *allowed);
    return entry;
}

} // namespace

std::optional<fs::path> FolderDisc::resolve(std::string_view spelled) const {
    return spelled.empty() ? std::optional<fs::path>(paths_.root())
                           : paths_.resolveExisting(spelled);
}

std::optional<fs::path> FolderDisc::allowedFolder(std::string_view spelled) const {
    if (isDriveSpec(spelled))
        return DiscPaths::driveRoot(spelled[0]);
    return paths_.root();
}

fs::path FolderDisc::readablePath(std::string_view spelled) const {
    const auto file = resolve(spelled);
    if (!file)
        throw Error(messages::cannotOpenFile(spelled));
    const auto allowed = allowedFolder(spelled);
    if (!allowed || !liesWithin(*file, *allowed))
        throw Error(messages::outsideDisc("The disc names \"" + std::string(spelled) + "\""));
    return *file;
}

std::optional<DiscEntry> FolderDisc::find(std::string_view spelled) const {
    const auto file = resolve(spelled);
    if (!file)
        return std::nullopt;
    return entryFor(*file, paths_.root(), allowedFolder(spelled));
}

std::string FolderDisc::readFile(std::string_view spelled) const {
    return readFileBytes(readablePath(spelled), spelled);
}

std::string FolderDisc::readStart(std::string_view spelled, size_t count) const {
    const fs::path file = readablePath(spelled);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        throw Error(messages::cannotOpenFile(spelled));
    std::ifstream in(file, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    if (in.bad() || (!in && !in.eof()))
        throw Error(messages::cannotOpenFile(spelled));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

std::vector<DiscEntry> FolderDisc::listFolder(std::string_view spelled) const {
    const fs::path dir = readablePath(spelled);
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw Error(messages::cannotOpenFile(spelled));
    const auto allowed = allowedFolder(spelled);
    std::vector<DiscEntry> entries;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (auto entry = entryFor(it->path(), paths_.root(), allowed))
            entries.push_back(std::move(*entry));
    }
    if (ec)
        throw Error(messages::cannotOpenFile(spelled));
    std::sort(entries.begin(), entries.end(),
              [](const DiscEntry& a, const DiscEntry& b) { return a.name < b.name; });
    return entries;
}

} // namespace quendra
