#pragma once

#include <QPainter>
#include <QRect>

namespace quendra {

// The black panel with "Loading..." that covers the screen until the first
// frame: one look for the window and for headless shots.
void paintCurtains(QPainter& painter, const QRect& area);

} // namespace quendra
