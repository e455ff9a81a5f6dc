#include "common/DiscFiles.h"

#include "common/Error.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quendra {

std::optional<std::string> readFileIfPresent(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

std::string readFileBytes(const fs::path& file, std::string_view nameForErrors) {
    auto bytes = readFileIfPresent(file);
    if (!bytes)
        throw Error(messages::cannotOpenFile(nameForErrors));
    return std::move(*bytes);
}

namespace {

// mkostemp's template: the letters it replaces.
constexpr std::string_view kUniqueLetters = "XXXXXX";

// Writes all of `bytes` to `fd`; false on any failure.
bool writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The file a path finally names: a symbolic link is followed to its target,
// so that writing replaces the target and the link stays a link.
std::optional<fs::path> finalTarget(fs::path file) {
    // As many links as the system itself follows before giving up.
    constexpr int kMaxLinks = 40;
    std::error_code ec;
    for (int followed = 0; fs::is_symlink(file, ec); ++followed) {
        fs::path to = fs::read_symlink(file, ec);
        if (ec || followed == kMaxLinks)
            return std::nullopt;
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    return file;
}

// Where no temporary file can be made beside it (a read-only folder), the
// file itself is overwritten; it is cut to the new length only after the
// new bytes are in, so it never stands empty.
bool writeInPlace(const fs::path& file, std::string_view bytes) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
    return (::close(fd) == 0) && ok;
}

} // namespace

void writeFileSafely(const fs::path& path, std::string_view bytes, std::string_view nameForErrors) {
    auto fail = [&] { throw Error(messages::cannotCreateFile(nameForErrors)); };
    std::optional<fs::path> target = finalTarget(path);
    std::error_code ec;
    if (!target || fs::is_directory(*target, ec))
        fail();
    const fs::path& file = *target;
    // A file that may not be written is not replaced behind its back.
    if (fs::exists(file, ec) && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        fail();
    std::string pattern =
        (file.parent_path() / ("." + file.filename().string() + "." + std::string(kUniqueLetters)))
            .string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        if (!writeInPlace(file, bytes))
            fail();
        return;
    }
    bool ok = writeAll(fd, bytes);
    // The new file keeps the old one's permissions, or ordinary ones.
    struct stat old {};
    mode_t mode = ::stat(file.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(pattern.c_str(), file.c_str()) != 0) {
        ::unlink(pattern.c_str());
        fail();
    }
}

bool isSafeWriteTemporary(std::string_view name) {
    const size_t unique = kUniqueLetters.size();
    if (name.size() < unique + 3 || name[0] != '.' || name[name.size() - unique - 1] != '.')
        return false;
    return std::all_of(name.end() - unique, name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

void writeDiscFileSafely(const DiscPaths& paths, std::string_view spelled, std::string_view bytes) {
    auto file = paths.resolveForWrite(spelled);
    if (!file)
        throw Error(messages::cannotCreateFile(spelled));
    writeFileSafely(*file, bytes, spelled);
}

void writeDiscFileSafely(const DiscFileAccess& disc, std::string_view spelled,
                         std::string_view bytes) {
    const auto folder = disc.localFolder();
    if (!folder)
        throw Error(messages::cannotCreateFile(spelled));
    writeDiscFileSafely(DiscPaths(*folder), spelled, bytes);
}

std::string currentDirectoryText(const DiscFileAccess& disc) {
    const auto folder = disc.localFolder();
    return folder ? DiscPaths(*folder).currentDirectoryText() : disc.description() + "/";
}

} // namespace quendra
