/*
 * Paints the curtains: the area filled black, with a bold 16-pixel white "Loading..." centred in
 * it.
 */
#include "platform/window/Curtains.h"

#include <QFont>

namespace quendra {

void paintCurtains(QPainter& painter, const QRect& area) {
    painter.fillRect(area, Qt::black);
    QFont font("Liberation Sans");
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, "Loading...");
}

} // namespace quendra
