#include "discimage/ImageSource.h"

#include "common/Error.h"
#include "common/Text.h"
#include "discimage/CdioLog.h"

#include <cdio/cdio.h>
#include <cdio/iso9660.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace quendra {

namespace {

// How far into a raw CD image without a cue sheet the first volume
// descriptor may lie: a sector's header and sync, with room to spare.
constexpr uint16_t kRawImageFuzz = 64;

std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

std::string lowerExtension(const fs::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = lowerCase1252(c);
    return extension;
}

uint64_t fileLength(const fs::path& file) {
    std::error_code ec;
    const uint64_t length = fs::file_size(file, ec);
    return ec ? 0 : length;
}

[[noreturn]] void notAnImage(const fs::path& image, const std::string& why) {
    throw Error(image.string() + " is not a disc image: " + why);
}

// The files a cue sheet's FILE lines (or a TOC file's FILE and DATAFILE
// lines) name, as written: quoted, or up to the next blank.
std::vector<std::string> sheetFiles(const fs::path& sheet) {
    std::vector<std::string> files;
    std::ifstream in(sheet);
    std::string line;
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos)
            continue;
        size_t keyword = 0;
        if (line.compare(start, 5, "FILE ") == 0)
            keyword = 5;
        else if (line.compare(start, 9, "DATAFILE ") == 0)
            keyword = 9;
        else
            continue;
        const size_t from = line.find_first_not_of(" \t", start + keyword);
        if (from == std::string::npos)
            continue;
        const bool quoted = line[from] == '"';
        const size_t begin = from + (quoted ? 1 : 0);
        const size_t end = line.find_first_of(quoted ? "\"" : " \t\r", begin);
        files.push_back(line.substr(begin, end == std::string::npos ? end : end - begin));
    }
    return files;
}

std::unique_ptr<ImageSource> openIsoFile(const fs::path& image, bool raw) {
    iso9660_t* iso = raw ? iso9660_open_fuzzy_ext(image.c_str(), ISO_EXTENSION_ALL, kRawImageFuzz)
                         : iso9660_open_ext(image.c_str(), ISO_EXTENSION_ALL);
    if (!iso)
        return nullptr;
    // The fuzzy search finds the sector layout from the primary volume
    // descriptor alone; reading the descriptors again with that layout known
    // finds the Joliet names too.
    if (raw)
        iso9660_ifs_read_superblock(iso, ISO_EXTENSION_ALL);
    return std::make_unique<ImageSource>(iso, fileLength(image), raw);
}

// A CD image is checked by libcdio's driver for its kind, which must find a
// data track first; the file system is then read through libiso9660 from the
// file holding that track, whose sector layout it finds itself. (libcdio's
// own walker of a CD image's folders follows a damaged record into a null
// pointer; its walker of image files checks for one.)
std::unique_ptr<ImageSource> openCdImage(const fs::path& image, driver_id_t driver) {
    std::vector<std::string> files;
    if (driver != DRIVER_NRG) {
        files = sheetFiles(image);
        for (const std::string& name : files) {
            std::error_code ec;
            if (!fs::is_regular_file(image.parent_path() / name, ec))
                notAnImage(image, "it names " + name + ", which is missing");
        }
    }
    CdIo_t* cdio = cdio_open(image.c_str(), driver);
    if (!cdio) {
        const std::string why = lastCdioMessage();
        const char* kind = driver == DRIVER_NRG      ? "an NRG image"
                           : driver == DRIVER_CDRDAO ? "a TOC file"
                                                     : "a cue sheet";
        notAnImage(image, std::string("libcdio cannot read it as ") + kind +
                              (why.empty() ? "" : " (" + why + ")"));
    }
    const track_t first = cdio_get_first_track_num(cdio);
    const bool dataFirst = first != CDIO_INVALID_TRACK &&
                           cdio_get_track_format(cdio, first) == TRACK_FORMAT_DATA &&
                           cdio_get_track_lsn(cdio, first) == 0;
    cdio_destroy(cdio);
    if (!dataFirst)
        notAnImage(image, "its first track is not a data track");
    const fs::path data = driver == DRIVER_NRG ? image
                          : files.empty()      ? fs::path()
                                               : image.parent_path() / files.front();
    auto source = data.empty() ? nullptr : openIsoFile(data, true);
    if (!source)
        notAnImage(image, "its data track holds no ISO 9660 file system");
    return source;
}

// The reason a file cannot be read at all, or "" when it can.
std::string unreadable(const fs::path& image) {
    const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    std::error_code ec;
    if (fs::is_directory(image, ec))
        return "it is a folder";
    return {};
}

} // namespace

std::unique_ptr<ImageSource> ImageSource::open(const fs::path& image) {
    takeOverCdioLog();
    if (const std::string why = unreadable(image); !why.empty())
        notAnImage(image, why);

    // A cue sheet, an NRG and a TOC file go to the driver made for them. A
    // .bin goes to its cue sheet when one lies beside it, else it is read as
    // raw sectors; anything else is first read as 2048-byte sectors.
    const std::string extension = lowerExtension(image);
    std::unique_ptr<ImageSource> source;
    if (extension == ".cue") {
        source = openCdImage(image, DRIVER_BINCUE);
    } else if (extension == ".nrg") {
        source = openCdImage(image, DRIVER_NRG);
    } else if (extension == ".toc") {
        source = openCdImage(image, DRIVER_CDRDAO);
    } else if (extension == ".bin") {
        fs::path cue = image;
        std::error_code ec;
        cue.replace_extension(".cue");
        source = fs::exists(cue, ec) ? openCdImage(cue, DRIVER_BINCUE) : openIsoFile(image, true);
    } else {
        source = openIsoFile(image, false);
        if (!source)
            source = openIsoFile(image, true);
    }
    if (!source)
        notAnImage(image, "it holds no ISO 9660 file system");
    return source;
}

ImageSource::ImageSource(iso9660_t* iso, uint64_t length, bool raw)
    : iso_(iso), length_(length), raw_(raw) {
    cdio_utf8_t* id = nullptr;
    if (iso9660_ifs_get_volume_id(iso_, &id) && id)
        volumeIdentifier_ = withoutTrailingBlanks(id);
    free(id);
}

ImageSource::~ImageSource() {
    iso9660_close(iso_);
}

bool ImageSource::readSectors(uint32_t lsn, uint32_t count, char* out) const {
    // libiso9660 reads several raw sectors as one run of bytes, headers and
    // parity included, so those are read one at a time.
    const uint32_t step = raw_ ? 1 : count;
    for (uint32_t done = 0; done < count; done += step) {
        const long wanted = long(step) * ISO_BLOCKSIZE;
        if (iso9660_iso_seek_read(iso_, out + size_t(done) * ISO_BLOCKSIZE, lsn + done, step) !=
            wanted)
            return false;
    }
    return true;
}

} // namespace quendra
