#include "platform/launch/CopyManifest.h"

#include "common/Error.h"

#include <algorithm>
#include <cstdio>

namespace fs = std::filesystem;

namespace quendra {

namespace {

void appendPath(std::string& out, std::string_view path) {
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '\n';
}

bool byPath(const CopyEntry& a, const CopyEntry& b) {
    return a.path < b.path;
}

} // namespace

std::string manifestText(std::string_view imageDigest, std::string_view unit,
                         const std::vector<CopyEntry>& entries) {
    std::string out = "quendra launch copy 1\nimage ";
    out += imageDigest;
    out += "\nunit ";
    appendPath(out, unit);
    for (const CopyEntry& entry : entries) {
        out += entry.folder ? "folder " : "file " + std::to_string(entry.size) + " ";
        appendPath(out, entry.path);
    }
    return out;
}

std::vector<std::string> enclosingFolders(std::string_view unit) {
    std::vector<std::string> folders;
    for (size_t slash = unit.find('/'); slash != std::string_view::npos;
         slash = unit.find('/', slash + 1))
        folders.emplace_back(unit.substr(0, slash));
    return folders;
}

std::vector<CopyEntry> entriesOnDisk(const fs::path& files) {
    std::vector<CopyEntry> found;
    std::error_code ec;
    const size_t prefix = files.native().size() + 1;
    for (fs::recursive_directory_iterator it(files, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status status = it->symlink_status();
        const bool folder = fs::is_directory(status);
        CopyEntry entry{it->path().native().substr(prefix), folder, 0};
        if (!folder)
            entry.size = fs::is_regular_file(status) ? it->file_size() : UINT64_MAX;
        found.push_back(std::move(entry));
    }
    if (ec)
        throw Error("cannot read " + files.string() + ": " + ec.message());
    std::sort(found.begin(), found.end(), byPath);
    return found;
}

std::vector<CopyEntry> expectedOnDisk(std::string_view unit,
                                      const std::vector<CopyEntry>& entries) {
    std::vector<CopyEntry> expected = entries;
    for (std::string& folder : enclosingFolders(unit))
        expected.push_back({std::move(folder), true, 0});
    std::sort(expected.begin(), expected.end(), byPath);
    return expected;
}

} // namespace quendra
