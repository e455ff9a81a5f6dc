#include "platform/launch/LaunchCache.h"

#include "common/DiscFiles.h"
#include "common/Error.h"
#include "common/Text.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace quendra {

namespace {

std::string safeName(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        out += plain ? c : '_';
    }
    return out.empty() || out[0] == '.' ? "disc" + out : out;
}

// Every file below `unit` (or the unit itself when it is a file).
void collectFiles(const DiscFileAccess& disc, const DiscEntry& entry,
                  std::vector<DiscEntry>& files) {
    if (!entry.folder) {
        files.push_back(entry);
        return;
    }
    for (const DiscEntry& child : disc.listFolder(entry.path))
        collectFiles(disc, child, files);
}

void writeCopy(const fs::path& file, const std::string& bytes, std::string_view name) {
    fs::create_directories(file.parent_path());
    writeFileSafely(file, bytes, name);
    fs::permissions(file, startsAsNativeProgram(bytes) ? fs::perms(0755) : fs::perms(0644),
                    fs::perm_options::replace);
}

} // namespace

fs::path launchCacheRoot(std::string_view volumeIdentifier, uint64_t imageSize) {
    fs::path base;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        base = cache;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".cache";
    else
        base = fs::temp_directory_path();
    return base / "quendra" / (safeName(volumeIdentifier) + "-" + std::to_string(imageSize));
}

bool isWindowsProgramName(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string extension = asciiLower(name.substr(dot));
    return extension == ".exe" || extension == ".com" || extension == ".bat" || extension == ".msi";
}

bool startsAsNativeProgram(std::string_view head) {
    return head.starts_with("#!") || head.starts_with("\x7f"
                                                      "ELF");
}

std::string launchUnit(const DiscEntry& entry, std::string_view head) {
    const size_t slash = entry.path.find('/');
    const bool program =
        !entry.folder && (isWindowsProgramName(entry.name) || startsAsNativeProgram(head));
    if (program && slash != std::string::npos)
        return entry.path.substr(0, slash);
    return entry.path;
}

uint64_t launchUnitSize(const DiscFileAccess& disc, const std::string& unit) {
    const auto entry = disc.find(unit);
    if (!entry)
        return 0;
    std::vector<DiscEntry> files;
    collectFiles(disc, *entry, files);
    uint64_t total = 0;
    for (const DiscEntry& file : files)
        total += file.size;
    return total;
}

bool copyLaunchUnit(const DiscFileAccess& disc, const std::string& unit, const fs::path& cacheRoot,
                    CopyProgress& progress, std::string& failure) {
    std::error_code ec;
    fs::create_directories(cacheRoot, ec);
    std::string pattern = (cacheRoot / ".partial-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
        failure = "cannot make a folder in " + cacheRoot.string();
        return false;
    }
    const fs::path partial = pattern;
    const fs::path target = cacheRoot / unit;
    bool placed = false;
    try {
        const auto entry = disc.find(unit);
        if (!entry)
            throw Error(messages::cannotOpenFile(unit));
        std::vector<DiscEntry> files;
        collectFiles(disc, *entry, files);
        if (entry->folder)
            fs::create_directories(partial / unit);
        for (const DiscEntry& file : files) {
            if (progress.cancelled)
                break;
            writeCopy(partial / file.path, disc.readFile(file.path), file.path);
            progress.done += file.size;
        }
        if (!progress.cancelled) {
            fs::create_directories(target.parent_path());
            fs::rename(partial / unit, target, ec);
            // Another copy that finished first is as good as this one.
            placed = !ec || fs::exists(target);
            if (!placed)
                failure = "cannot place the copy at " + target.string() + ": " + ec.message();
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    fs::remove_all(partial, ec);
    return placed;
}

} // namespace quendra
