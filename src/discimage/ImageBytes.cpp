#include "discimage/ImageBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quendra {

namespace {

class FileImageBytes : public ImageBytes {
  public:
    FileImageBytes(int fd, uint64_t length) : fd_(fd), length_(length) {}
    ~FileImageBytes() override { ::close(fd_); }
    FileImageBytes(const FileImageBytes&) = delete;
    FileImageBytes& operator=(const FileImageBytes&) = delete;

    bool read(uint64_t at, char* out, size_t count) const override {
        while (count > 0) {
            const ssize_t got = ::pread(fd_, out, count, off_t(at));
            if (got <= 0)
                return false;
            out += got;
            count -= size_t(got);
            at += uint64_t(got);
        }
        return true;
    }
    uint64_t length() const override { return length_; }

  private:
    int fd_;
    uint64_t length_;
};

} // namespace

std::unique_ptr<ImageBytes> fileImageBytes(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileImageBytes>(fd, uint64_t(status.st_size));
}

} // namespace quendra
