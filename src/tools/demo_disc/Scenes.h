#pragma once

#include "tools/demo_disc/Catalog.h"

#include <QPainter>
#include <QSizeF>

namespace quendra::demodisc {

// Paints a title's scene over the rectangle (0, 0) - `size` of the painter:
// the "screenshot" behind its logo on the large panel and its thumbnail.
void paintScene(QPainter& painter, QSizeF size, Scene scene);

// The scenes, in two groups (their own files).
void paintSpace(QPainter& p, QSizeF s);
void paintSubmarine(QPainter& p, QSizeF s);
void paintRally(QPainter& p, QSizeF s);
void paintCastle(QPainter& p, QSizeF s);
void paintIceRink(QPainter& p, QSizeF s);
void paintCavern(QPainter& p, QSizeF s);
void paintAirship(QPainter& p, QSizeF s);
void paintQuarry(QPainter& p, QSizeF s);
void paintTractor(QPainter& p, QSizeF s);
void paintLighthouse(QPainter& p, QSizeF s);

// The airship alone, about 240 x 90 pixels at scale 1, for the banner.
void drawZeppelin(QPainter& painter, QPointF centre, qreal scale);

} // namespace quendra::demodisc
