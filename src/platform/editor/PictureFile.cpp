/*
 * Reads any image Qt can read into a Picture. It converts the image to RGB32, copies its pixels
 * row by row with each one masked by `kPixelMask`, and builds the bitmap from them.
 * `pictureFileFilter` builds the open dialog's filter from the same reader's list of formats.
 */
#include "platform/editor/PictureFile.h"

#include "common/Error.h"

#include <QImage>
#include <QImageReader>
#include <QStringList>

namespace quendra {

Picture loadPictureFile(const std::string& file) {
    QImageReader reader(QString::fromStdString(file));
    QImage image = reader.read();
    // A missing file and an unreadable one both give the same "cannot open" message.
    if (image.isNull())
        throw Error(messages::cannotOpenFile(file));
    // In RGB32 each pixel is one 32-bit word, so a scan line can be read as an array of QRgb.
    image = image.convertToFormat(QImage::Format_RGB32);
    const int32_t width = image.width();
    const int32_t height = image.height();
    std::vector<Pixel> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int32_t x = 0; x < width; ++x)
            pixels.push_back(Pixel(row[x]) & kPixelMask);
    }
    return Picture::bitmapFromPixels(width, height, pixels);
}

QString pictureFileFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Pictures (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace quendra
