/*
 * Checks that the folders of the launch cache and the Wine prefix belong to this user alone, makes
 * them, and removes them. Each check uses `lstat`, so a link is seen as a link and not followed.
 * `requireOwnEntry` holds the rules, which are used for one folder or for a whole tree.
 * `removeTree` first makes the folders in a tree owner-writable, so their read-only entries can be
 * deleted.
 */
#include "platform/launch/CacheFolders.h"

#include "common/Error.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quendra {

namespace {

[[noreturn]] void refuse(const fs::path& entry, const std::string& why) {
    throw Error("the folder " + entry.string() + " is not Quendra's own: " + why +
                "; nothing is started from it (remove it to start afresh)");
}

// The link test comes first because `lstat` reports the link itself. The owner is compared with
// the effective user. A folder with mode 0775 fails on its group write bit.
void requireOwnEntry(const fs::path& entry, const struct stat& info, bool mustBeFolder) {
    if (S_ISLNK(info.st_mode))
        refuse(entry, "it is a symbolic link");
    if (mustBeFolder && !S_ISDIR(info.st_mode))
        refuse(entry, "it is not a folder");
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
        refuse(entry, "it is neither a file nor a folder");
    if (info.st_uid != ::geteuid())
        refuse(entry, "it belongs to another user (uid " + std::to_string(info.st_uid) + ")");
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        refuse(entry, "others may write to it");
}

struct stat lstatOf(const fs::path& entry) {
    struct stat info {};
    if (::lstat(entry.c_str(), &info) != 0)
        throw Error("cannot read " + entry.string() + ": " + std::strerror(errno));
    return info;
}

} // namespace

void makeOwnFolder(const fs::path& folder) {
    // An existing folder is accepted and then checked. A fresh one gets mode 0700, less whatever
    // the umask clears.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw Error("cannot make the folder " + folder.string() + ": " + std::strerror(errno));
    requireOwnFolder(folder);
}

void requireOwnFolder(const fs::path& folder) {
    requireOwnEntry(folder, lstatOf(folder), true);
}

void requireOwnTree(const fs::path& folder) {
    requireOwnFolder(folder);
    std::error_code ec;
    // The iterator does not descend into linked folders, so each link is reported by
    // `requireOwnEntry` rather than entered. An iteration error ends the walk and is thrown.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        requireOwnEntry(it->path(), lstatOf(it->path()), false);
    if (ec)
        throw Error("cannot read " + folder.string() + ": " + ec.message());
}

std::error_code removeTree(const fs::path& folder) {
    std::error_code ec;
    // A link, a file or a missing path is not removed. The answer is the status lookup's error,
    // which is empty when the lookup itself succeeded.
    if (!fs::is_directory(fs::symlink_status(folder, ec)))
        return ec;
    // A read-only folder's entries can only go once it is writable again.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    // Every subfolder is made owner-writable before `remove_all`. Failures on single entries are
    // ignored here, and `remove_all` reports what stayed.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (fs::is_directory(it->symlink_status(ignored)))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(folder, ec);
    return ec;
}

} // namespace quendra
