#include "platform/launch/WholeDiscCopy.h"

#include "common/DiscFiles.h"

#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace quendra {

namespace {

void collect(const DiscFileAccess& disc, const std::string& folder, std::vector<DiscEntry>& files,
             std::vector<std::string>& folders) {
    for (const DiscEntry& entry : disc.listFolder(folder)) {
        if (entry.folder) {
            folders.push_back(entry.path);
            collect(disc, entry.path, files, folders);
        } else {
            files.push_back(entry);
        }
    }
}

// Files keep an execute bit when they are native programs; nothing stays
// writable.
void makeReadOnly(const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const bool executable = entry.is_directory() || (entry.status().permissions() &
                                                         fs::perms::owner_exec) != fs::perms::none;
        fs::permissions(entry.path(), executable ? fs::perms(0555) : fs::perms(0444),
                        fs::perm_options::replace);
    }
    fs::permissions(root, fs::perms(0555), fs::perm_options::replace);
}

} // namespace

uint64_t wholeDiscSize(const DiscFileAccess& disc) {
    std::vector<DiscEntry> files;
    std::vector<std::string> folders;
    collect(disc, "", files, folders);
    uint64_t total = 0;
    for (const DiscEntry& file : files)
        total += file.size;
    return total;
}

bool copyWholeDisc(const DiscFileAccess& disc, const DiscLabel& label, const fs::path& drive,
                   CopyProgress& progress, std::string& failure) {
    std::error_code ec;
    fs::create_directories(drive.parent_path(), ec);
    std::string pattern = (drive.parent_path() / ".partial-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
        failure = "cannot make a folder in " + drive.parent_path().string();
        return false;
    }
    const fs::path partial = pattern;
    bool placed = false;
    try {
        std::vector<DiscEntry> files;
        std::vector<std::string> folders;
        collect(disc, "", files, folders);
        for (const std::string& folder : folders)
            fs::create_directories(partial / folder);
        for (const DiscEntry& file : files) {
            if (progress.cancelled)
                break;
            const std::string bytes = disc.readFile(file.path);
            writeFileSafely(partial / file.path, bytes, file.path);
            if (startsAsNativeProgram(bytes))
                fs::permissions(partial / file.path, fs::perms(0755), fs::perm_options::replace);
            progress.done += file.size;
        }
        if (!progress.cancelled) {
            writeDiscLabel(partial, label);
            makeReadOnly(partial);
            fs::rename(partial, drive, ec);
            // Another copy that finished first is as good as this one.
            placed = !ec || fs::exists(drive);
            if (!placed)
                failure = "cannot place the copy at " + drive.string() + ": " + ec.message();
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (fs::exists(partial, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(partial, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(partial, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(partial, ec);
    }
    return placed;
}

} // namespace quendra
