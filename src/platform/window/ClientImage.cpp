/*
 * Builds the client area's picture without a window. While the core shows the curtains, the
 * picture is the curtains alone. Otherwise the back buffer is copied pixel by pixel and four
 * panels are painted over it. It uses the same curtain painter as the window, so both look alike.
 */
#include "platform/window/ClientImage.h"

#include "form/MainForm.h"
#include "platform/banners/GifImageWidget.h"
#include "platform/window/Curtains.h"

#include <QPainter>

#include <cstring>

namespace quendra {

namespace {

// Each panel is first filled black at its client rectangle, so a panel without a picture, or with
// a smaller picture, stays black; the picture is drawn with its top-left at the panel's.
void paintBanner(QPainter& painter, const MainFormControls::BannerPanel& panel,
                 TGIFImage* control) {
    painter.fillRect(QRect(panel.Left, panel.Top, panel.Width, panel.Height), Qt::black);
    if (!control)
        return;
    painter.save();
    painter.translate(panel.Left, panel.Top);
    paintGifImage(painter, *control);
    painter.restore();
}

} // namespace

QImage clientImage(TMainForm& form) {
    QImage image(kClientWidth, kClientHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    if (form.controls.curtains.visible) {
        QPainter painter(&image);
        paintCurtains(painter, image.rect());
        return image;
    }
    const TDrawSurface& back = form.DxDraw.BackBuffer();
    // Only the overlap is copied: a back buffer smaller than the client area leaves the rest black
    // from the fill above.
    int width = std::min(kClientWidth, back.width());
    int height = std::min(kClientHeight, back.height());
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 rows are 32-bit words; the top byte is set to opaque.
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const Pixel* source = back.row(y);
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (source[x] & kPixelMask);
    }
    QPainter painter(&image);
    const MainFormControls& c = form.controls;
    // Panel1 gets no picture, so it comes out as a plain black rectangle.
    paintBanner(painter, c.Panel1, nullptr);
    paintBanner(painter, c.Panel5, &form.adbanner);
    paintBanner(painter, c.Panel6, &form.GIFImage1);
    paintBanner(painter, c.Panel7, &form.GIFImage2);
    return image;
}

void connectHeadlessBannerViews(TMainForm& form) {
    for (TGIFImage* control : {&form.adbanner, &form.GIFImage1, &form.GIFImage2})
        control->OnRepaint = [control](GifRepaint) { control->paintHappened(); };
}

} // namespace quendra
