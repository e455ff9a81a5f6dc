/*
 * Paints the shared curtains over the whole widget on every paint event.
 */
#include "platform/CurtainsWidget.h"

#include "platform/Curtains.h"

namespace quendra {

void CurtainsWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCurtains(painter, rect());
}

} // namespace quendra
