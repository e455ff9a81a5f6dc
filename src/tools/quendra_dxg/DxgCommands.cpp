#include "DxgCommands.h"

#include "common/DiscFiles.h"
#include "common/Error.h"
#include "common/Text.h"
#include "formats/PictureEncoder.h"

#include <QImage>
#include <QString>

namespace quendra::dxgtool {

namespace fs = std::filesystem;

namespace {

std::string pictureText(const Picture& picture) {
    if (picture.empty()) {
        return "empty";
    }
    std::string text = picture.className() + " " + std::to_string(picture.width()) + "x" +
                       std::to_string(picture.height()) + " " + std::to_string(picture.bitCount()) +
                       "-bit";
    return picture.runLength() ? text + " RLE" : text;
}

std::string sizeText(int32_t width, int32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// A file name part made of the item name: path separators and control
// characters become "_".
std::string fileSafe(const std::string& name) {
    std::string out = utf8From1252(name);
    for (char& c : out) {
        if (c == '/' || c == '\\' || (unsigned char)c < 0x20) {
            c = '_';
        }
    }
    return out;
}

QImage imageOf(const Picture& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    const std::vector<Pixel>& pixels = picture.pixels();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = 0xFF000000u | (pixels[size_t(y) * size_t(image.width()) + size_t(x)]);
        }
    }
    return image;
}

// The manifest format that gives the picture back as it is stored.
PictureFormat formatOf(const Picture& picture) {
    if (picture.bitCount() != 8) {
        return PictureFormat::Bmp24;
    }
    if (picture.kind() == Picture::Kind::Bitmap) {
        return picture.runLength() ? PictureFormat::Bmp24 : PictureFormat::Bmp8;
    }
    return picture.runLength() ? PictureFormat::Rle8 : PictureFormat::Dib8;
}

Picture pictureFromFile(const ManifestEntry& entry, const fs::path& baseDir) {
    fs::path path = baseDir / entry.file;
    QImage image(QString::fromStdString(path.string()));
    if (image.isNull()) {
        throw Error(messages::cannotOpenFile(path.string()));
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    std::vector<Pixel> pixels;
    pixels.reserve(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            pixels.push_back(line[x] & kPixelMask);
        }
    }
    if (entry.format == PictureFormat::Bmp24) {
        return Picture::bitmapFromPixels(image.width(), image.height(), pixels);
    }
    std::optional<IndexedImage> indexed = indexedFromPixels(image.width(), image.height(), pixels);
    if (!indexed) {
        throw Error("manifest line " + std::to_string(entry.line) + ": " + entry.file +
                    " has more than 256 colours; use format=bmp24");
    }
    switch (entry.format) {
    case PictureFormat::Bmp8:
        return bitmap8FromIndexed(*indexed);
    case PictureFormat::Dib8:
        return dib8FromIndexed(*indexed, false);
    default:
        return dib8FromIndexed(*indexed, true);
    }
}

} // namespace

std::vector<PictureItemData> readListFile(const fs::path& file) {
    std::vector<PictureItemData> items;
    readPictureCollection(readFileBytes(file, file.string()), items);
    return items;
}

std::vector<PictureItemData> readListFile(const DiscFileAccess& disc, std::string_view file) {
    std::vector<PictureItemData> items;
    readPictureCollection(disc.readFile(file), items);
    return items;
}

std::string listText(const std::vector<PictureItemData>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        const PictureItemData& item = items[i];
        std::string flags = item.transparent ? "transparent" : "opaque";
        if (item.systemMemory) {
            flags += ",system";
        }
        out += std::to_string(i) + "\t" + utf8From1252(item.name) + "\t" +
               pictureText(item.picture) + "\tpattern " +
               sizeText(item.patternWidth, item.patternHeight) + "\tskip " +
               sizeText(item.skipWidth, item.skipHeight) + "\t" + flags + "\t" +
               colorText(item.transparentColor) + "\n";
    }
    return out;
}

std::string extractItems(const std::vector<PictureItemData>& items, const fs::path& dir) {
    fs::create_directories(dir);
    std::string written;
    std::string manifest;
    for (size_t i = 0; i < items.size(); ++i) {
        const PictureItemData& item = items[i];
        ManifestEntry entry{.name = item.name,
                            .transparent = item.transparent,
                            .color = item.transparentColor,
                            .patternWidth = item.patternWidth,
                            .patternHeight = item.patternHeight,
                            .skipWidth = item.skipWidth,
                            .skipHeight = item.skipHeight,
                            .systemMemory = item.systemMemory,
                            .format = formatOf(item.picture)};
        if (!item.picture.empty()) {
            entry.file =
                std::to_string(i) + (item.name.empty() ? "" : "-" + fileSafe(item.name)) + ".png";
            fs::path path = dir / entry.file;
            if (!imageOf(item.picture).save(QString::fromStdString(path.string()), "PNG")) {
                throw Error(messages::cannotCreateFile(path.string()));
            }
            written += path.string() + "\n";
        }
        manifest += manifestLine(entry) + "\n";
    }
    fs::path manifestPath = dir / "manifest.txt";
    writeFileSafely(manifestPath, manifest, manifestPath.string());
    return written + manifestPath.string() + "\n";
}

std::vector<PictureItemData> packItems(const std::vector<ManifestEntry>& entries,
                                       const fs::path& baseDir) {
    std::vector<PictureItemData> items;
    for (const ManifestEntry& entry : entries) {
        PictureItemData item;
        item.name = entry.name;
        if (!entry.file.empty()) {
            item.picture = pictureFromFile(entry, baseDir);
        }
        item.patternWidth = entry.patternWidth;
        item.patternHeight = entry.patternHeight;
        item.skipWidth = entry.skipWidth;
        item.skipHeight = entry.skipHeight;
        item.systemMemory = entry.systemMemory;
        item.transparent = entry.transparent;
        item.transparentColor = entry.color;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace quendra::dxgtool
