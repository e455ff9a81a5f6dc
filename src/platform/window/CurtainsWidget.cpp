/*
 * A widget that paints the shared curtains over its whole rectangle.
 */
#include "platform/window/CurtainsWidget.h"

#include "platform/window/Curtains.h"

namespace quendra {

void CurtainsWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCurtains(painter, rect());
}

} // namespace quendra
