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
// (a dangling link, a device).
std::optional<DiscEntry> entryFor(const fs::path& file, const fs::path& root) {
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
    return entry;
}

} // namespace

std::optional<fs::path> FolderDisc::resolve(std::string_view spelled) const {
    return spelled.empty() ? std::optional<fs::path>(paths_.root())
                           : paths_.resolveExisting(spelled);
}

std::optional<DiscEntry> FolderDisc::find(std::string_view spelled) const {
    const auto file = resolve(spelled);
    if (!file)
        return std::nullopt;
    return entryFor(*file, paths_.root());
}

std::string FolderDisc::readFile(std::string_view spelled) const {
    return readDiscFile(paths_, spelled);
}

std::string FolderDisc::readStart(std::string_view spelled, size_t count) const {
    const auto file = resolve(spelled);
    std::error_code ec;
    if (!file || !fs::is_regular_file(*file, ec))
        throw Error(messages::cannotOpenFile(spelled));
    std::ifstream in(*file, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    if (in.bad() || (!in && !in.eof()))
        throw Error(messages::cannotOpenFile(spelled));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

std::vector<DiscEntry> FolderDisc::listFolder(std::string_view spelled) const {
    const auto dir = resolve(spelled);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec))
        throw Error(messages::cannotOpenFile(spelled));
    std::vector<DiscEntry> entries;
    for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (auto entry = entryFor(it->path(), paths_.root()))
            entries.push_back(std::move(*entry));
    }
    if (ec)
        throw Error(messages::cannotOpenFile(spelled));
    std::sort(entries.begin(), entries.end(),
              [](const DiscEntry& a, const DiscEntry& b) { return a.name < b.name; });
    return entries;
}

} // namespace quendra
