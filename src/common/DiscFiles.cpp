#include "common/DiscFiles.h"

#include "common/Error.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quendra {

std::string readFileBytes(const fs::path& file, std::string_view nameForErrors) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        throw Error(messages::cannotOpenFile(nameForErrors));
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error(messages::cannotOpenFile(nameForErrors));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

std::string readDiscFile(const DiscPaths& paths, std::string_view spelled) {
    auto file = paths.resolveExisting(spelled);
    if (!file)
        throw Error(messages::cannotOpenFile(spelled));
    return readFileBytes(*file, spelled);
}

void writeFileSafely(const fs::path& file, std::string_view bytes, std::string_view nameForErrors) {
    auto fail = [&] { throw Error(messages::cannotCreateFile(nameForErrors)); };
    std::error_code ec;
    if (fs::is_directory(file, ec))
        fail();
    std::string pattern =
        (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        fail();
    const char* data = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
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

void writeDiscFileSafely(const DiscPaths& paths, std::string_view spelled, std::string_view bytes) {
    auto file = paths.resolveForWrite(spelled);
    if (!file)
        throw Error(messages::cannotCreateFile(spelled));
    writeFileSafely(*file, bytes, spelled);
}

} // namespace quendra
