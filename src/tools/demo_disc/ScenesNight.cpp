// Scenes lit by stars, neon, fire and torches.
#include "tools/demo_disc/ArtKit.h"
#include "tools/demo_disc/Scenes.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace quendra::demodisc {

void paintSpace(QPainter& p, QSizeF s) {
    verticalGradient(p, QRectF(QPointF(0, 0), s), QColor(6, 4, 26), QColor(38, 10, 58));
    glow(p, at(s, 0.25, 0.35), s.width() * 0.45, QColor(150, 40, 160, 110));
    glow(p, at(s, 0.7, 0.7), s.width() * 0.35, QColor(30, 90, 200, 90));
    // The star count scales with area; a 280 × 210 scene gets 653 stars.
    starfield(p, QRectF(QPointF(0, 0), s), 11, int(s.width() * s.height() / 90));

    // A ringed planet, lit from the left.
    QPointF planet = at(s, 0.78, 0.3);
    qreal r = s.height() * 0.24;
    // The gradient's centre is moved up and left by 0.4r and its radius is 1.5r. This puts the
    // bright side at the upper left and lets the lower right fall to near black.
    QRadialGradient body(planet - QPointF(r * 0.4, r * 0.4), r * 1.5);
    body.setColorAt(0, QColor(255, 214, 140));
    body.setColorAt(0.5, QColor(214, 110, 50));
    body.setColorAt(1, QColor(50, 12, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(planet, r, r);
    // The rings are drawn after the planet, so both outlines cross its face. They are tilted by
    // rotating about the planet centre inside save and restore.
    p.save();
    p.translate(planet);
    p.rotate(-18);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 230, 180, 200), r * 0.09));
    p.drawEllipse(QPointF(0, 0), r * 1.75, r * 0.42);
    p.setPen(QPen(QColor(200, 140, 90, 150), r * 0.05));
    p.drawEllipse(QPointF(0, 0), r * 1.95, r * 0.5);
    p.restore();

    // The courier van: a chunky wedge with a blazing engine.
    p.save();
    // The order is translate, rotate, then scale. The van is drawn in units of a 280-wide scene
    // and tilted 14 degrees nose-up whatever the scale.
    p.translate(at(s, 0.36, 0.58));
    p.rotate(-14);
    qreal k = s.width() / 280.0;
    p.scale(k, k);
    // Two glows behind the tail, at x = −52 and −60, make the engine flame. They are drawn first
    // so the hull covers their front.
    glow(p, QPointF(-52, 0), 30, QColor(255, 160, 40, 230));
    glow(p, QPointF(-60, 0), 14, QColor(255, 255, 220, 255));
    QPainterPath hull;
    hull.moveTo(-50, -14);
    hull.lineTo(30, -10);
    hull.lineTo(62, 0);
    hull.lineTo(30, 12);
    hull.lineTo(-50, 16);
    hull.closeSubpath();
    QLinearGradient metal(0, -14, 0, 16);
    metal.setColorAt(0, QColor(235, 240, 250));
    metal.setColorAt(0.5, QColor(120, 130, 160));
    metal.setColorAt(1, QColor(40, 44, 70));
    p.setPen(QPen(QColor(10, 10, 20), 2));
    p.setBrush(metal);
    p.drawPath(hull);
    p.setBrush(QColor(255, 200, 40));
    p.drawRect(QRectF(-34, -4, 44, 7)); // the Parcel Guild stripe
    p.setBrush(QColor(90, 200, 255));
    p.drawEllipse(QPointF(28, -3), 9, 5);
    // The fin path is left open but still fills as a triangle, drawn over the hull's upper rear
    // edge.
    QPainterPath fin;
    fin.moveTo(-40, -12);
    fin.lineTo(-56, -30);
    fin.lineTo(-20, -12);
    p.setBrush(QColor(200, 40, 40));
    p.drawPath(fin);
    p.restore();

    // Laser fire from the pirates.
    p.setPen(QPen(QColor(255, 60, 60, 220), std::max<qreal>(1.5, s.width() / 140)));
    p.drawLine(at(s, 0.98, 0.85), at(s, 0.62, 0.74));
    p.setPen(QPen(QColor(80, 255, 120, 220), std::max<qreal>(1.5, s.width() / 140)));
    p.drawLine(at(s, 0.0, 0.2), at(s, 0.22, 0.32));
}

void paintCastle(QPainter& p, QSizeF s) {
    verticalGradient(p, QRectF(QPointF(0, 0), s), QColor(40, 6, 10), QColor(200, 70, 20));
    // A wide glow centred on the bottom edge lights the sky from below.
    glow(p, at(s, 0.5, 1.0), s.width() * 0.6, QColor(255, 150, 40, 160));
    // Smoke.
    Rng rng(4);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        QPointF c = at(s, 0.2 + rng.unit() * 0.6, 0.05 + rng.unit() * 0.35);
        qreal r = s.width() * (0.06 + rng.unit() * 0.08);
        p.setBrush(QColor(30, 20, 25, 90));
        p.drawEllipse(c, r * 1.4, r);
    }
    // The ruined castle: towers and a broken wall.
    QPainterPath castle;
    const qreal w = s.width();
    const qreal h = s.height();
    castle.moveTo(0, h);
    castle.lineTo(0, h * 0.78);
    castle.lineTo(w * 0.12, h * 0.74);
    struct Tower {
        qreal x, width, top;
    };
    // For each tower the outline drops to 0.72h and climbs to the top. It then draws three
    // merlons, each a third of the tower's width, with the first half of each raised 0.05h. For
    // example, the middle tower spans 0.42w to 0.56w with its raised parts at 0.17h.
    for (Tower t : {Tower{0.16, 0.1, 0.38}, Tower{0.42, 0.14, 0.22}, Tower{0.7, 0.09, 0.44}}) {
        castle.lineTo(w * t.x, h * 0.72);
        castle.lineTo(w * t.x, h * t.top);
        for (int m = 0; m < 3; ++m) {
            qreal mx = w * (t.x + t.width * m / 3.0);
            castle.lineTo(mx, h * (t.top - 0.05));
            castle.lineTo(mx + w * t.width / 6, h * (t.top - 0.05));
            castle.lineTo(mx + w * t.width / 6, h * t.top);
            castle.lineTo(mx + w * t.width / 3, h * t.top);
        }
        castle.lineTo(w * (t.x + t.width), h * (t.top + 0.06)); // a broken corner
        castle.lineTo(w * (t.x + t.width), h * 0.7);
    }
    castle.lineTo(w * 0.86, h * 0.66);
    castle.lineTo(w * 0.9, h * 0.76);
    castle.lineTo(w, h * 0.8);
    castle.lineTo(w, h);
    castle.closeSubpath();
    p.setBrush(QColor(18, 8, 12));
    p.drawPath(castle);
    // Windows still glowing.
    p.setBrush(QColor(255, 190, 60));
    // Each window is anchored at its top-left point and measures 0.02w by 0.05h.
    for (QPointF c : {at(s, 0.47, 0.35), at(s, 0.5, 0.5), at(s, 0.2, 0.52), at(s, 0.73, 0.56)})
        p.drawRect(QRectF(c, QSizeF(w * 0.02, h * 0.05)));
    // Embers rising.
    for (int i = 0; i < 40; ++i) {
        QPointF c = at(s, rng.unit(), 0.2 + rng.unit() * 0.8);
        p.setBrush(QColor(255, 120 + rng.below(120), 30, 200));
        // The ember radius scales with the width but is never below 0.8.
        qreal r = std::max<qreal>(0.8, w / 300.0 * (1 + rng.below(2)));
        p.drawEllipse(c, r, r);
    }
    // A banner on the tallest tower.
    p.setPen(QPen(QColor(20, 10, 10), std::max<qreal>(1, w / 200)));
    // The pole stands at x = 0.49, inside the middle tower, and runs from its merlon tops at 0.17h
    // up to 0.02h.
    p.drawLine(at(s, 0.49, 0.17), at(s, 0.49, 0.02));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 30, 40));
    QPainterPath flag;
    flag.moveTo(at(s, 0.49, 0.02));
    flag.lineTo(at(s, 0.6, 0.05));
    flag.lineTo(at(s, 0.49, 0.09));
    p.drawPath(flag);
}

void paintIceRink(QPainter& p, QSizeF s) {
    const qreal w = s.width();
    const qreal h = s.height();
    verticalGradient(p, QRectF(QPointF(0, 0), s), QColor(10, 0, 30), QColor(30, 0, 60));
    // Disco spotlights.
    p.setPen(Qt::NoPen);
    // Three translucent spotlights hang from the top at 0.15w, 0.5w and 0.85w and widen to 0.36w
    // at the bottom. The outer two run off the frame.
    for (auto [fx, colour] :
         {std::pair{0.15, QColor(255, 40, 200, 70)}, std::pair{0.5, QColor(40, 255, 255, 60)},
          std::pair{0.85, QColor(255, 240, 40, 60)}}) {
        QPainterPath beam;
        beam.moveTo(at(s, fx, 0));
        beam.lineTo(at(s, fx - 0.18, 1));
        beam.lineTo(at(s, fx + 0.18, 1));
        p.setBrush(colour);
        p.drawPath(beam);
    }
    // The rink, glowing at the boards.
    QRectF rink(w * 0.06, h * 0.42, w * 0.88, h * 0.52);
    QLinearGradient ice(0, rink.top(), 0, rink.bottom());
    ice.setColorAt(0, QColor(150, 220, 255));
    ice.setColorAt(1, QColor(60, 110, 200));
    p.setBrush(ice);
    p.setPen(QPen(QColor(255, 60, 220), std::max<qreal>(2, w / 90)));
    // The thick magenta pen draws the boards, and its width is at least 2.
    p.drawRoundedRect(rink, w * 0.12, h * 0.16);
    p.setPen(QPen(QColor(255, 40, 60), std::max<qreal>(1, w / 200)));
    p.drawLine(QPointF(rink.center().x(), rink.top()), QPointF(rink.center().x(), rink.bottom()));
    p.setPen(QPen(QColor(40, 80, 255), std::max<qreal>(1, w / 200)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(rink.center(), w * 0.09, h * 0.1);
    // Crossed sticks and a puck.
    p.save();
    p.translate(at(s, 0.5, 0.32));
    qreal k = w / 280.0;
    p.scale(k, k);
    // Both sticks rotate about the same origin. The inner save and restore undo one stick's
    // 32-degree turn before the other is drawn, and the outer pair undoes the translate and scale.
    for (int side : {-1, 1}) {
        p.save();
        p.rotate(side * 32);
        p.setPen(QPen(QColor(20, 10, 20), 2));
        p.setBrush(side < 0 ? QColor(60, 255, 255) : QColor(255, 90, 230));
        p.drawRoundedRect(QRectF(-4, -56, 8, 96), 3, 3);
        // Before rotation the blade extends towards positive x for side −1 and towards negative x
        // for side 1.
        p.drawRoundedRect(QRectF(side < 0 ? -4 : -22, 36, 26, 10), 3, 3);
        p.restore();
    }
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 10, 10));
    p.drawEllipse(at(s, 0.62, 0.74), w * 0.035, h * 0.022);
    // The glitter ball.
    QPointF ball = at(s, 0.5, 0.1);
    qreal r = h * 0.09;
    glow(p, ball, r * 2.6, QColor(255, 255, 255, 90));
    QRadialGradient g(ball - QPointF(r / 3, r / 3), r * 1.3);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(120, 120, 160));
    p.setBrush(g);
    p.drawEllipse(ball, r, r);
    // The sparkle stars are drawn last, in the top 40 percent, over the ball and the spotlights.
    starfield(p, QRectF(0, 0, w, h * 0.4), 7, int(w * h / 260));
}

void paintCavern(QPainter& p, QSizeF s) {
    const qreal w = s.width();
    const qreal h = s.height();
    p.fillRect(QRectF(QPointF(0, 0), s), QColor(20, 12, 8));
    glow(p, at(s, 0.35, 0.55), w * 0.55, QColor(255, 150, 50, 150));
    // Stalactites and stalagmites.
    Rng rng(9);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        // Nine stalactites are spaced at i/8 of the width, so the first and last are centred on
        // the frame edges before the random nudge is added.
        qreal x = w * (i / 8.0) + w * 0.05 * (rng.unit() - 0.5);
        qreal len = h * (0.15 + rng.unit() * 0.25);
        QPainterPath spike;
        spike.moveTo(x - w * 0.05, 0);
        spike.lineTo(x + w * 0.05, 0);
        spike.lineTo(x, len);
        p.setBrush(QColor(60 + rng.below(20), 40, 28));
        p.drawPath(spike);
    }
    for (int i = 0; i < 6; ++i) {
        // Six stalagmites start at 0.05w and step by w/5.5, each shifted by 0.04w times unit().
        qreal x = w * (0.05 + i / 5.5) + w * 0.04 * rng.unit();
        qreal len = h * (0.1 + rng.unit() * 0.15);
        QPainterPath spike;
        spike.moveTo(x - w * 0.05, h);
        spike.lineTo(x + w * 0.05, h);
        spike.lineTo(x, h - len);
        p.setBrush(QColor(45, 30, 22));
        p.drawPath(spike);
    }
    // A torch on the wall.
    QPointF torch = at(s, 0.18, 0.45);
    p.setBrush(QColor(90, 60, 30));
    // The handle hangs down from the torch point, and the two glows above it form the flame.
    p.drawRect(QRectF(torch.x() - w * 0.012, torch.y(), w * 0.024, h * 0.16));
    glow(p, torch - QPointF(0, h * 0.03), w * 0.09, QColor(255, 230, 120, 255));
    glow(p, torch - QPointF(0, h * 0.05), w * 0.03, QColor(255, 255, 230, 255));
    // The treasure chest.
    QRectF chest(w * 0.5, h * 0.62, w * 0.22, h * 0.2);
    glow(p, chest.center(), w * 0.2, QColor(255, 215, 60, 120));
    p.setPen(QPen(QColor(30, 15, 5), std::max<qreal>(1, w / 180)));
    p.setBrush(QColor(140, 70, 25));
    p.drawRect(chest);
    p.setBrush(QColor(255, 200, 40));
    // The lid band starts 0.05h above the chest top and overlaps the chest by 0.01h. The clasp is
    // 0.03w wide and centred.
    p.drawRect(QRectF(chest.left(), chest.top() - h * 0.05, chest.width(), h * 0.06));
    p.drawRect(QRectF(chest.center().x() - w * 0.015, chest.top(), w * 0.03, h * 0.06));
    p.setPen(Qt::NoPen);
    // Twelve coins are placed by rng across the chest's width and above its top.
    for (int i = 0; i < 12; ++i) {
        p.setBrush(QColor(255, 220 + rng.below(35), 80));
        p.drawEllipse(QPointF(chest.left() + rng.unit() * chest.width(),
                              chest.top() - h * (0.05 + rng.unit() * 0.05)),
                      w * 0.012, w * 0.012);
    }
    // Goblin eyes in the dark.
    for (QPointF e : {at(s, 0.82, 0.3), at(s, 0.9, 0.55), at(s, 0.66, 0.2)}) {
        glow(p, e, w * 0.04, QColor(120, 255, 60, 120));
        p.setBrush(QColor(200, 255, 120));
        // Each pair of eyes sits 0.012w either side of its point.
        p.drawEllipse(e - QPointF(w * 0.012, 0), w * 0.008, h * 0.008);
        p.drawEllipse(e + QPointF(w * 0.012, 0), w * 0.008, h * 0.008);
    }
}

} // namespace quendra::demodisc
