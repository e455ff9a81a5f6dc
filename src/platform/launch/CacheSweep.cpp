/*
 * Removes what interrupted work left in the launch cache: temporary copy folders named by mkdtemp
 * templates, and safe-write temporary files in the drive roots. Work and sweep take turns through
 * `flock` on folder descriptors. `FolderLock` and `HeldFolder` hold a folder while it is in use,
 * and the sweep takes only locks it can get without waiting, so a folder in use is passed over.
 * Each entry's name and owner are checked before it is removed. Whatever cannot be removed is
 * gathered in `Kept` and reported once on standard error.
 */
#include "platform/launch/CacheSweep.h"

#include "common/DiscFiles.h"
#include "common/Error.h"
#include "platform/launch/CacheFolders.h"
#include "platform/launch/LaunchCache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace quendra {

namespace {

// mkdtemp's template: the letters it replaces.
constexpr std::string_view kUniqueLetters = "XXXXXX";

int openFolder(const fs::path& folder) {
    // `O_NOFOLLOW` and `O_DIRECTORY` make a link or a file at the path fail to open, which gives
    // -1.
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool lock(int fd, int operation) {
    int result;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// Whether `path` names the folder `fd` holds open.
bool isFolderAt(int fd, const fs::path& path) {
    struct stat held {
    }, named{};
    // The same inode on the same device means the descriptor still holds the folder the path
    // names. A folder that was removed and remade at that path gives a different inode.
    return fd >= 0 && ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

bool isOwnFolder(const fs::path& folder) {
    try {
        requireOwnFolder(folder);
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool isOwnFile(const fs::path& file) {
    struct stat info {};
    // The file must be a regular file of the effective user; a link is not followed.
    return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// A name mkdtemp made of `prefix` and its template.
bool isTemporaryFolderName(std::string_view name) {
    for (const std::string_view prefix : {kPartialCopy, kStaleCopy}) {
        // The name must be a prefix followed by exactly six letters or digits. A seventh
        // character, or a character such as "_", rejects it.
        if (!name.starts_with(prefix) || name.size() != prefix.size() + kUniqueLetters.size())
            continue;
        return std::all_of(name.begin() + prefix.size(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
    }
    return false;
}

// Every entry of `folder`, links and files too: each is checked before use.
std::vector<fs::path> entriesOf(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code ec;
    // A listing error ends the list early, and the entries found so far are still returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    return entries;
}

// A folder held locked by the sweep while it lives: no other process uses it.
class SweepLock {
  public:
    explicit SweepLock(const fs::path& folder) : fd_(openFolder(folder)) {
        // A folder that running work holds locked gives `held()` false, and the sweep leaves it
        // alone.
        if (fd_ >= 0 && !lock(fd_, LOCK_EX | LOCK_NB)) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~SweepLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SweepLock(const SweepLock&) = delete;
    SweepLock& operator=(const SweepLock&) = delete;
    bool held() const { return fd_ >= 0; }
    int fd() const { return fd_; }

  private:
    int fd_;
};

// What a sweep could not remove: the first is told, with how many more.
class Kept {
  public:
    void add(const fs::path& entry, const std::error_code& why) {
        // Only the first failure's text is kept, while every failure is counted. Three failures
        // read "cannot remove A (why) and 2 more".
        if (count_++ == 0)
            first_ = entry.string() + " (" + why.message() + ")";
    }
    void tell() const {
        if (count_ == 0)
            return;
        std::cerr << "quendra: cannot remove " << first_
                  << (count_ > 1 ? " and " + std::to_string(count_ - 1) + " more" : "")
                  << ", left in the launch cache by work cut short; tried again next time\n";
    }

  private:
    int count_ = 0;
    std::string first_;
};

void sweepTemporaryFolders(const fs::path& discFolder, Kept& kept) {
    for (const fs::path& entry : entriesOf(discFolder)) {
        // The name is checked first, then the owner, then the lock; only a folder passing all
        // three is removed.
        if (!isTemporaryFolderName(entry.filename().string()) || !isOwnFolder(entry))
            continue;
        const SweepLock lock(entry);
        if (!lock.held())
            continue;
        if (const std::error_code why = removeTree(entry))
            kept.add(entry, why);
    }
}

void sweepTemporaryFiles(const fs::path& folder, Kept& kept) {
    if (!isOwnFolder(folder))
        return;
    const SweepLock lock(folder);
    if (!lock.held())
        return;
    std::vector<fs::path> files;
    for (const fs::path& entry : entriesOf(folder))
        if (isSafeWriteTemporary(entry.filename().string()) && isOwnFile(entry))
            files.push_back(entry);
    struct stat info {};
    // `fstat` on the locked descriptor gets the mode that is put back after the removals.
    if (files.empty() || ::fstat(lock.fd(), &info) != 0)
        return;
    // A stand-in root is read-only, as a CD is: it takes a removal only while
    // it is made writable.
    ::fchmod(lock.fd(), (info.st_mode & 07777) | S_IRWXU);
    for (const fs::path& file : files)
        if (::unlink(file.c_str()) != 0)
            kept.add(file, std::error_code(errno, std::generic_category()));
    ::fchmod(lock.fd(), info.st_mode & 07777);
}

} // namespace

FolderLock::FolderLock(const fs::path& folder) : fd_(openFolder(folder)) {
    if (fd_ >= 0)
        lock(fd_, LOCK_EX);
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

HeldFolder::HeldFolder(const fs::path& parent, std::string_view prefix) {
    // A sweep may take a new folder in the moment before it is locked, and
    // remove it; another is made then.
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // mkdtemp replaces the trailing XXXXXX of parent/prefixXXXXXX with unique letters, in
        // place.
        std::string pattern =
            (parent / (std::string(prefix) + std::string(kUniqueLetters))).string();
        if (!::mkdtemp(pattern.data()))
            throw Error("cannot make a folder in " + parent.string() + ": " + std::strerror(errno));
        lock_.emplace(pattern);
        // The lock is taken by path and then compared by inode with the folder just made, so a
        // folder swept and remade in between is not taken for it.
        if (isFolderAt(lock_->fd_, pattern)) {
            path_ = pattern;
            return;
        }
        // The lock on whatever now stands at the path is dropped, and a new folder is tried.
        lock_.reset();
    }
    // This is reached only after all three folders were gone before they could be held.
    throw Error("cannot make a folder in " + parent.string() + ": each one went as it was made");
}

void sweepLaunchCache(const fs::path& base) {
    if (!isOwnFolder(base))
        return;
    Kept kept;
    // The drives folder holds roots whose temporary files are swept. Every other folder of this
    // user in `base` is searched for temporary copy folders.
    for (const fs::path& folder : entriesOf(base)) {
        if (!isOwnFolder(folder))
            continue;
        const std::string name = folder.filename().string();
        if (name == kDrivesFolder) {
            for (const fs::path& root : entriesOf(folder))
                sweepTemporaryFiles(root, kept);
        } else {
            sweepTemporaryFolders(folder, kept);
        }
    }
    // Failures from every folder are reported together, once, after the whole sweep.
    kept.tell();
}

} // namespace quendra
