#include "discimage/TrackReader.h"

#include "discimage/CdLayout.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quendra {

namespace {

constexpr uint32_t kUserBytes = iso::kSectorBytes;

bool readWhole(int fd, char* out, size_t bytes, uint64_t at) {
    while (bytes > 0) {
        const ssize_t got = ::pread(fd, out, bytes, off_t(at));
        if (got <= 0)
            return false;
        out += got;
        bytes -= size_t(got);
        at += uint64_t(got);
    }
    return true;
}

} // namespace

std::unique_ptr<TrackReader> TrackReader::open(const std::filesystem::path& file,
                                               const DataTrackPlace& place) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TrackReader>(new TrackReader(fd, uint64_t(status.st_size), place));
}

TrackReader::TrackReader(int fd, uint64_t fileLength, const DataTrackPlace& place)
    : fd_(fd), fileLength_(fileLength), offset_(place.offset), address_(place.address),
      layout_(place.layout) {
    const uint64_t held = fileLength_ > offset_ && layout_.sectorBytes >= kUserBytes
                              ? (fileLength_ - offset_) / layout_.sectorBytes
                              : 0;
    sectors_ = std::min(held, place.sectors.value_or(held));
}

TrackReader::~TrackReader() {
    ::close(fd_);
}

bool TrackReader::read(uint32_t lsn, uint32_t count, char* out) const {
    if (lsn < address_ || lsn - address_ + uint64_t(count) > sectors_)
        return false;
    const uint64_t first = offset_ + (lsn - address_) * layout_.sectorBytes;
    if (layout_.sectorBytes == kUserBytes)
        return readWhole(fd_, out, size_t(count) * kUserBytes, first);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = first + uint64_t(i) * layout_.sectorBytes + layout_.payloadOffset;
        if (!readWhole(fd_, out + size_t(i) * kUserBytes, kUserBytes, at))
            return false;
    }
    return true;
}

} // namespace quendra
