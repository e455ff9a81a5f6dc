/*
 * Turns painted QImages into GIF frames and paints the backdrop every banner starts from.
 * wholeFrame is partFrame over the whole picture with transparency off. partFrame cuts out the
 * area and makes it opaque unless it is transparent, then quantises it with the chosen dither. The
 * frame keeps the area's offset, delay and disposal. paletteColour reads discPalette for colours
 * that must match a palette entry exactly.
 */
#include "tools/demo_disc/BannerKit.h"

#include "tools/demo_disc/ArtKit.h"

namespace quendra::demodisc {

GifFrame wholeFrame(const QImage& image, int delayCs, int disposal, Dither dither) {
    return partFrame(image, image.rect(), delayCs, disposal, false, dither);
}

GifFrame partFrame(const QImage& image, const QRect& area, int delayCs, int disposal,
                   bool transparent, Dither dither) {
    QImage part = image.copy(area);
    // Converting to RGB32 drops alpha, so every pixel of an opaque frame covers what lies beneath
    // it.
    if (!transparent)
        part = part.convertToFormat(QImage::Format_RGB32);
    GifFrame frame;
    frame.image = quantise(part, dither);
    // The offset is the area's top-left, so the part lands where it lay in the full picture.
    frame.left = area.left();
    frame.top = area.top();
    frame.delayCs = delayCs;
    frame.disposal = disposal;
    frame.transparent = transparent;
    return frame;
}

QColor paletteColour(uint8_t index) {
    return QColor::fromRgb(discPalette()[index]);
}

QImage bannerBackdrop(int width, const QColor& top, const QColor& bottom) {
    // The picture is first filled with the top colour, then the gradient is painted over the full
    // size.
    QImage image = opaqueImage(width, kBannerHeight, top);
    QPainter p(&image);
    verticalGradient(p, QRectF(0, 0, width, kBannerHeight), top, bottom);
    // Light one-pixel top and left edges and dark bottom and right edges give a raised frame.
    p.setPen(QColor(255, 255, 255, 90));
    p.drawLine(0, 0, width - 1, 0);
    p.drawLine(0, 0, 0, kBannerHeight - 1);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawLine(0, kBannerHeight - 1, width - 1, kBannerHeight - 1);
    p.drawLine(width - 1, 0, width - 1, kBannerHeight - 1);
    return image;
}

} // namespace quendra::demodisc
