/*
 * Shows the form's picture. present copies the back buffer into a client-sized image, and painting
 * scales that image by a whole factor and centres it in the widget with black around it. Mouse
 * positions are mapped back to client pixels through the same origin and scale before they reach
 * the callbacks.
 */
#include "platform/ScreenWidget.h"

#include "gfx/Surface.h"
#include "platform/ClientImage.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace quendra {

ScreenWidget::ScreenWidget(int scale, QWidget* parent)
    : QWidget(parent), scale_(scale), picture_(kClientWidth, kClientHeight, QImage::Format_RGB32) {
    // Black until the first present.
    picture_.fill(Qt::black);
    // With tracking on, moves are reported even when no button is held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kClientWidth * scale, kClientHeight * scale);
}

void ScreenWidget::present(const TDrawSurface& backBuffer) {
    // Only the overlap with the back buffer is copied; any rest keeps its earlier contents.
    int width = std::min(kClientWidth, backBuffer.width());
    int height = std::min(kClientHeight, backBuffer.height());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(picture_.scanLine(y));
        const Pixel* source = backBuffer.row(y);
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (source[x] & kPixelMask);
    }
    update();
}

QPoint ScreenWidget::pictureOrigin() const {
    // For a widget 1000 wide and a picture 800 wide (400 at scale 2) the origin x is 100; a widget
    // smaller than the picture gives 0.
    return QPoint(std::max(0, (width() - kClientWidth * scale_) / 2),
                  std::max(0, (height() - kClientHeight * scale_) / 2));
}

QPoint ScreenWidget::toClient(const QPointF& widgetPoint) const {
    QPointF p = widgetPoint - QPointF(pictureOrigin());
    // floor rather than truncation keeps points left of the picture negative: x 99 with origin 100
    // and scale 2 is -0.5, which gives -1, not 0.
    return QPoint(int(std::floor(p.x() / scale_)), int(std::floor(p.y() / scale_)));
}

void ScreenWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPoint origin = pictureOrigin();
    QRect target(origin, QSize(kClientWidth * scale_, kClientHeight * scale_));
    // The widget paints opaquely, so the border is blacked out whenever the picture does not cover
    // it.
    if (target != rect()) {
        painter.fillRect(rect(), Qt::black);
    }
    // Turns off smoothing so that each client pixel becomes a sharp block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, picture_);
}

void ScreenWidget::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove) {
        QPoint p = toClient(event->position());
        onMouseMove(p.x(), p.y());
    }
}

void ScreenWidget::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown) {
        QPoint p = toClient(event->position());
        // Coordinates outside the picture are passed on as they are, possibly negative.
        onMouseDown(event->button(), p.x(), p.y());
    }
}

} // namespace quendra
