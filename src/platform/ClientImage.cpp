/*
 * Renders the client area into a fixed-size image: the curtains while they are visible, or else
 * the back buffer copied row by row. The copy is cut to the overlap of both sizes, and everything
 * beyond it stays black.
 */
#include "platform/ClientImage.h"

#include "app/MainForm.h"
#include "platform/Curtains.h"

#include <QPainter>

#include <cstring>

namespace quendra {

QImage clientImage(const TMainForm& form) {
    QImage image(kClientWidth, kClientHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    if (form.controls.curtains.visible) {
        QPainter painter(&image);
        paintCurtains(painter, image.rect());
        return image;
    }
    const TDrawSurface& back = form.DxDraw.BackBuffer();
    int width = std::min(kClientWidth, back.width());
    int height = std::min(kClientHeight, back.height());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const Pixel* source = back.row(y);
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (source[x] & kPixelMask);
    }
    return image;
}

} // namespace quendra
