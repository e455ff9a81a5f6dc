/*
 * Keeps the last presented frame in shown_, whose pixels picture_ reads in place. Only the widget
 * area that covers the changed client rectangle is repainted. Painting and pointer input both go
 * through pictureOrigin and the whole-number scale, so the picture and the pointer's coordinates
 * agree.
 */
#include "platform/window/ScreenWidget.h"

#include "gfx/Surface.h"
#include "platform/window/ClientImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace quendra {

// picture_ wraps shown_'s pixels as 32-bit rows, so shown_ must be built first, as its earlier
// declaration ensures.
ScreenWidget::ScreenWidget(int scale, QWidget* parent)
    : QWidget(parent), scale_(scale), shown_(kClientWidth, kClientHeight),
      picture_(reinterpret_cast<const uchar*>(shown_.pixels()), kClientWidth, kClientHeight,
               kClientWidth * 4, QImage::Format_RGB32) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kClientWidth * scale, kClientHeight * scale);
}

void ScreenWidget::present(const TDrawSurface& backBuffer) {
    const TRect changed = shown_.take(backBuffer);
    lastFrameChanged_ = !changed.empty();
    if (!lastFrameChanged_)
        return;
    // At scale 2 with origin (0, 0), a change at (10, 20) of 5 x 5 repaints the widget rectangle
    // at (20, 40) of 10 x 10.
    update(QRect(pictureOrigin() + QPoint(changed.left, changed.top) * scale_,
                 QSize(changed.width(), changed.height()) * scale_));
}

QPoint ScreenWidget::pictureOrigin() const {
    return QPoint(std::max(0, (width() - kClientWidth * scale_) / 2),
                  std::max(0, (height() - kClientHeight * scale_) / 2));
}

QPoint ScreenWidget::toClient(const QPointF& widgetPoint) const {
    QPointF p = widgetPoint - QPointF(pictureOrigin());
    // floor rather than truncation keeps points left of or above the picture negative: x = -1 at
    // scale 2 gives -1, not 0.
    return QPoint(int(std::floor(p.x() / scale_)), int(std::floor(p.y() / scale_)));
}

void ScreenWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPoint origin = pictureOrigin();
    const QRect target(origin, QSize(kClientWidth, kClientHeight) * scale_);
    for (const QRect& area : event->region().subtracted(target))
        painter.fillRect(area, Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Only the pixels under the damaged areas, each drawn whole.
    for (const QRect& area : event->region().intersected(target)) {
        // Both corners map to client pixels and QRect(from, to) includes both, so a pixel only
        // partly under the area is still drawn whole.
        const QPoint from = toClient(area.topLeft());
        const QPoint to = toClient(area.bottomRight());
        const QRect source(from, to);
        painter.drawImage(QRect(origin + source.topLeft() * scale_, source.size() * scale_),
                          picture_, source);
    }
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
        onMouseDown(event->button(), p.x(), p.y());
    }
}

} // namespace quendra
