// Scenes under an open sky or sea.
#include "tools/demo_disc/ArtKit.h"
#include "tools/demo_disc/Scenes.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace quendra::demodisc {

namespace {

// Three overlapping white ellipses sized by r, the widest being 1.6r by 0.7r at c. alpha sets how
// see-through the whole cloud is, and the pen is cleared so no outline shows.
void cloud(QPainter& p, QPointF c, qreal r, int alpha) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, alpha));
    p.drawEllipse(c, r * 1.6, r * 0.7);
    p.drawEllipse(c + QPointF(-r * 0.7, r * 0.1), r * 0.8, r * 0.55);
    p.drawEllipse(c + QPointF(r * 0.6, -r * 0.2), r * 0.9, r * 0.65);
}

// Rolling hills: a band whose top follows a few sine waves.
void hills(QPainter& p, QSizeF s, qreal base, qreal height, qreal phase, const QColor& colour) {
    QPainterPath band;
    // The band starts at the bottom-left corner and takes 41 samples across the width. It then
    // returns down the right edge, so closing it fills everything under the crest.
    band.moveTo(0, s.height());
    for (int i = 0; i <= 40; ++i) {
        qreal fx = i / 40.0;
        // base and height are fractions of the scene height. The bracketed sum runs from 0 to 1,
        // so the crest stays between base − height and base. For the sea bed (1.02, 0.12) that is
        // 0.90h to 1.02h, so part of the crest dips below the frame.
        qreal y = base - height * (0.5 + 0.35 * std::sin(fx * 6.0 + phase) +
                                   0.15 * std::sin(fx * 13.0 + phase * 2));
        band.lineTo(fx * s.width(), y * s.height());
    }
    band.lineTo(s.width(), s.height());
    band.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(band);
}

} // namespace

void paintSubmarine(QPainter& p, QSizeF s) {
    const qreal w = s.width();
    const qreal h = s.height();
    verticalGradient(p, QRectF(QPointF(0, 0), s), QColor(40, 150, 170), QColor(4, 24, 48));
    // Light through the ice.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        QPainterPath ray;
        // Five rays start at 0.1w, 0.3w … 0.9w along the top and lean left towards the bottom;
        // each is a translucent quadrilateral.
        qreal x = w * (0.1 + i * 0.2);
        ray.moveTo(x, 0);
        ray.lineTo(x + w * 0.06, 0);
        ray.lineTo(x - w * 0.05, h);
        ray.lineTo(x - w * 0.15, h);
        p.setBrush(QColor(200, 255, 255, 28));
        p.drawPath(ray);
    }
    // Ice floes along the top.
    QPainterPath ice;
    ice.moveTo(0, 0);
    // The floe outline and, later, the bubbles draw from this one rng. The floes take the first 13
    // unit() values, so any change here moves the bubbles too.
    Rng rng(5);
    for (int i = 0; i <= 12; ++i)
        ice.lineTo(w * i / 12.0, h * (0.06 + rng.unit() * 0.1));
    ice.lineTo(w, 0);
    ice.closeSubpath();
    p.setBrush(QColor(225, 245, 255));
    p.drawPath(ice);

    // The brass submarine.
    p.save();
    p.translate(at(s, 0.47, 0.58));
    // The hull is drawn in units of a 280-pixel-wide scene and scaled by k, so at w = 560 every
    // coordinate below doubles. save and restore keep this transform away from the bubbles and the
    // sea bed.
    qreal k = w / 280.0;
    p.scale(k, k);
    QLinearGradient brass(0, -26, 0, 26);
    brass.setColorAt(0, QColor(255, 230, 140));
    brass.setColorAt(0.4, QColor(200, 140, 40));
    brass.setColorAt(1, QColor(70, 40, 10));
    p.setPen(QPen(QColor(40, 20, 5), 2));
    p.setBrush(brass);
    // The tower and periscope go on before the hull, so the hull ellipse covers the tower's lower
    // edge.
    p.drawRoundedRect(QRectF(-28, -46, 40, 26), 6, 6); // conning tower
    p.drawLine(QPointF(-4, -46), QPointF(-4, -64));    // periscope
    p.drawLine(QPointF(-4, -64), QPointF(6, -64));
    p.drawEllipse(QPointF(0, 0), 100, 27);
    p.setBrush(QColor(90, 60, 20));
    QPainterPath screw;
    screw.moveTo(-100, 0);
    screw.lineTo(-118, -16);
    screw.lineTo(-112, 0);
    screw.lineTo(-118, 16);
    screw.closeSubpath();
    p.drawPath(screw);
    // Five portholes sit at x = −56, −28, 0, 28 and 56, still outlined by the dark pen set above.
    for (int i = 0; i < 5; ++i) {
        QPointF port(-56 + i * 28, -2);
        p.setBrush(QColor(255, 240, 150));
        p.drawEllipse(port, 7, 7);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 20, 5));
    // Sixteen rivets run from x = −84 in steps of 11.2 to x = 84 along the hull's underside.
    for (int i = 0; i < 16; ++i)
        p.drawEllipse(QPointF(-84 + i * 11.2, 15), 1.6, 1.6);
    p.restore();
    // Bubbles.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 18; ++i) {
        QPointF c = at(s, 0.75 + rng.unit() * 0.2, 0.2 + rng.unit() * 0.45);
        qreal r = w * (0.006 + rng.unit() * 0.012);
        // The pen width grows with the scene but never drops below 0.8, so small thumbnails still
        // show the bubbles.
        p.setPen(QPen(QColor(220, 255, 255, 200), std::max<qreal>(0.8, w / 300)));
        p.drawEllipse(c, r, r);
    }
    // The sea bed.
    hills(p, s, 1.02, 0.12, 1.0, QColor(20, 40, 30));
}

void paintRally(QPainter& p, QSizeF s) {
    const qreal w = s.width();
    const qreal h = s.height();
    // The sky gradient ends at 0.6h, and the default pad spread carries its last colour further
    // down. The hills cover most of that.
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(70, 60, 140));
    sky.setColorAt(0.6, QColor(250, 120, 90));
    sky.setColorAt(1, QColor(255, 210, 120));
    p.fillRect(QRectF(QPointF(0, 0), s), sky);
    // Three hill bands are drawn from far to near, each lower than the last and painted over it.
    hills(p, s, 0.62, 0.14, 0.3, QColor(110, 70, 110));
    hills(p, s, 0.72, 0.12, 2.2, QColor(90, 80, 50));
    hills(p, s, 0.84, 0.1, 4.0, QColor(60, 90, 40));
    // The gravel road sweeping into the distance.
    QPainterPath road;
    road.moveTo(w * 0.2, h);
    // The road's two edges are cubic curves that meet in a strip 0.03w wide at 0.6h, which gives
    // the perspective.
    road.cubicTo(w * 0.45, h * 0.85, w * 0.2, h * 0.72, w * 0.55, h * 0.6);
    road.lineTo(w * 0.58, h * 0.6);
    road.cubicTo(w * 0.34, h * 0.74, w * 0.75, h * 0.85, w * 0.7, h);
    road.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 140, 100));
    p.drawPath(road);
    // Fog drifting over the moor.
    for (int i = 0; i < 3; ++i) {
        // Three fog bands start at 0.55h, 0.65h and 0.75h. Each is 0.13h tall and densest in its
        // middle, so neighbouring bands overlap slightly.
        QLinearGradient fog(0, h * (0.55 + i * 0.1), 0, h * (0.68 + i * 0.1));
        fog.setColorAt(0, QColor(255, 240, 230, 0));
        fog.setColorAt(0.5, QColor(255, 240, 230, 70));
        fog.setColorAt(1, QColor(255, 240, 230, 0));
        p.fillRect(QRectF(0, h * (0.55 + i * 0.1), w, h * 0.13), fog);
    }
    // The works hatchback, mid-slide.
    p.save();
    p.translate(at(s, 0.45, 0.64));
    qreal k = w / 280.0;
    p.scale(k, k);
    // Rotating after scaling tilts the car 8 degrees nose-up about its own origin; the headlight
    // is at +x.
    p.rotate(-8);
    // The pen is still NoPen from the road, so the mud spray has no outline. Its seven blobs grow
    // and climb out behind the rear.
    p.setBrush(QColor(120, 90, 50, 160));
    for (int i = 0; i < 7; ++i) // mud spray
        p.drawEllipse(QPointF(-48 - i * 7, 8 - i * 4), 6 + i, 4 + i * 0.8);
    p.setPen(QPen(QColor(15, 15, 20), 2));
    p.setBrush(QColor(240, 245, 250));
    QPainterPath car;
    car.moveTo(-44, 10);
    car.lineTo(-44, -6);
    car.lineTo(-26, -8);
    car.lineTo(-14, -24);
    car.lineTo(22, -24);
    car.lineTo(34, -8);
    car.lineTo(46, -4);
    car.lineTo(46, 10);
    car.closeSubpath();
    p.drawPath(car);
    p.setBrush(QColor(30, 90, 220));
    p.drawRect(QRectF(-44, -2, 90, 6)); // livery stripe
    p.setBrush(QColor(230, 40, 30));
    p.drawRect(QRectF(-44, 4, 90, 3));
    p.setBrush(QColor(140, 200, 255));
    p.drawPolygon(
        QPolygonF({QPointF(-10, -21), QPointF(18, -21), QPointF(27, -9), QPointF(-19, -9)}));
    p.setBrush(QColor(25, 25, 25));
    p.drawEllipse(QPointF(-26, 10), 10, 10);
    p.drawEllipse(QPointF(28, 10), 10, 10);
    p.setBrush(QColor(255, 250, 180));
    p.drawEllipse(QPointF(43, 0), 4, 3);
    p.restore();
    // Sheep, who do not move for anybody.
    for (QPointF sheep : {at(s, 0.8, 0.56), at(s, 0.9, 0.6), at(s, 0.1, 0.57)}) {
        // The sheep's size follows the width only, so their shape stays the same on any aspect
        // ratio.
        qreal r = w * 0.028;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(245, 245, 240));
        p.drawEllipse(sheep, r * 1.4, r);
        p.setBrush(QColor(20, 20, 20));
        p.drawEllipse(sheep + QPointF(r * 1.4, -r * 0.3), r * 0.5, r * 0.4);
        p.drawRect(QRectF(sheep.x() - r * 0.8, sheep.y() + r * 0.7, r * 0.25, r * 0.6));
        p.drawRect(QRectF(sheep.x() + r * 0.6, sheep.y() + r * 0.7, r * 0.25, r * 0.6));
    }
}

// Keeps its own save, smoothing and transform, so it can be called for the banner as well as from
// paintAirship. At scale 1 the hull is 208 by 64 around the centre, with fins out to x = −118 and
// the gondola down to y = 42.
void drawZeppelin(QPainter& p, QPointF centre, qreal scale) {
    p.save();
    smooth(p);
    p.translate(centre);
    p.scale(scale, scale);
    // −6 degrees raises the nose, which is on the positive x side.
    p.rotate(-6);
    QLinearGradient skin(0, -34, 0, 34);
    skin.setColorAt(0, QColor(255, 255, 255));
    skin.setColorAt(0.45, QColor(190, 195, 210));
    skin.setColorAt(1, QColor(90, 95, 115));
    p.setPen(QPen(QColor(40, 40, 60), 2));
    p.setBrush(skin);
    QPainterPath fins;
    fins.moveTo(-90, 0);
    fins.lineTo(-118, -28);
    fins.lineTo(-100, 0);
    fins.lineTo(-118, 28);
    fins.closeSubpath();
    // The fins are drawn first so the hull ellipse hides their roots.
    p.drawPath(fins);
    p.drawEllipse(QPointF(0, 0), 104, 32);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 30, 40));
    p.drawRect(QRectF(-30, -31, 14, 62)); // the company colours
    p.drawRect(QRectF(-8, -32, 6, 64));
    p.setPen(QPen(QColor(40, 40, 60), 2));
    p.setBrush(QColor(120, 70, 40));
    p.drawRoundedRect(QRectF(-20, 30, 46, 12), 4, 4); // gondola
    p.setBrush(QColor(255, 240, 170));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(-15 + i * 10, 33, 6, 5));
    p.restore();
}

void paintAirship(QPainter& p, QSizeF s) {
    const qreal w = s.width();
    const qreal h = s.height();
    verticalGradient(p, QRectF(QPointF(0, 0), s), QColor(40, 110, 220), QColor(190, 225, 255));
    cloud(p, at(s, 0.2, 0.25), w * 0.1, 220);
    cloud(p, at(s, 0.85, 0.15), w * 0.08, 200);
    cloud(p, at(s, 0.65, 0.82), w * 0.14, 180);
    // A city of domes and chimneys far below.
    QPainterPath city;
    city.moveTo(0, h);
    Rng rng(3);
    qreal x = 0;
    // Each pass adds one building of random width and height. The last one can run past w, after
    // which the path returns to (w, h) and closes.
    while (x < w) {
        qreal bw = w * (0.04 + rng.unit() * 0.06);
        qreal bh = h * (0.08 + rng.unit() * 0.14);
        city.lineTo(x, h - bh);
        city.lineTo(x + bw, h - bh);
        x += bw;
    }
    city.lineTo(w, h);
    city.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 110, 150));
    p.drawPath(city);

    // Uses the same w/280 scale as the vehicles in the other scenes.
    drawZeppelin(p, at(s, 0.5, 0.45), w / 280.0);
    // Birds.
    p.setPen(QPen(QColor(30, 30, 50), std::max<qreal>(1, w / 220)));
    for (QPointF b : {at(s, 0.12, 0.55), at(s, 0.16, 0.5), at(s, 0.88, 0.4)}) {
        qreal r = w * 0.02;
        p.drawLine(b, b + QPointF(-r, -r * 0.6));
        p.drawLine(b, b + QPointF(r, -r * 0.6));
    }
}

void paintTractor(QPainter& p, QSizeF s) {
    const qreal w = s.width();
    const qreal h = s.height();
    verticalGradient(p, QRectF(QPointF(0, 0), s), QColor(60, 150, 255), QColor(200, 240, 255));
    QPointF sun = at(s, 0.85, 0.18);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 80));
    p.drawEllipse(sun, w * 0.06, w * 0.06);
    cloud(p, at(s, 0.3, 0.18), w * 0.08, 230);
    hills(p, s, 0.62, 0.1, 1.5, QColor(110, 200, 70));
    hills(p, s, 0.78, 0.08, 3.3, QColor(70, 170, 40));
    // Ploughed stripes.
    p.setPen(QPen(QColor(40, 130, 30), std::max<qreal>(1, w / 160)));
    for (int i = 0; i < 8; ++i)
        p.drawLine(at(s, 0.5, 0.72), at(s, i / 7.0 * 1.4 - 0.2, 1.0));
    // Hay bales.
    for (QPointF b : {at(s, 0.15, 0.68), at(s, 0.25, 0.72)}) {
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(240, 200, 70));
        p.drawEllipse(b, w * 0.05, h * 0.06);
    }
    // Big Bertha with her jet engine.
    p.save();
    p.translate(at(s, 0.55, 0.6));
    qreal k = w / 280.0;
    p.scale(k, k);
    // The flame fades to transparent at radius 40. It is drawn before the jet so the nozzle sits
    // on top of it.
    QRadialGradient flame(QPointF(-70, -12), 40);
    flame.setColorAt(0, QColor(255, 255, 200));
    flame.setColorAt(0.4, QColor(255, 160, 30));
    flame.setColorAt(1, QColor(255, 40, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(flame);
    p.drawEllipse(QPointF(-76, -12), 44, 16);
    p.setPen(QPen(QColor(30, 10, 10), 2));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(-62, -20, 30, 16), 6, 6); // the jet
    p.setBrush(QColor(220, 30, 30));
    p.drawRect(QRectF(-36, -22, 60, 22)); // body
    p.drawRect(QRectF(-30, -52, 30, 30)); // cab
    p.setBrush(QColor(170, 220, 255));
    p.drawRect(QRectF(-26, -48, 22, 16));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(12, -36, 5, 14)); // exhaust
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(-20, 6), 20, 20);
    p.drawEllipse(QPointF(22, 12), 12, 12);
    p.setBrush(QColor(250, 210, 40));
    p.drawEllipse(QPointF(-20, 6), 8, 8);
    p.drawEllipse(QPointF(22, 12), 5, 5);
    p.restore();
}

} // namespace quendra::demodisc
