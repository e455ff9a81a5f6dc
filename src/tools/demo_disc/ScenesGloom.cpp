// The two gloomiest scenes, and the choice of scene.
#include "tools/demo_disc/ArtKit.h"
#include "tools/demo_disc/Scenes.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace quendra::demodisc {

void paintQuarry(QPainter& p, QSizeF s) {
    const qreal w = s.width();
    const qreal h = s.height();
    // A gallery cut into the granite: ceiling, walls and floor in perspective
    // around the back wall with the tunnel mouth.
    auto face = [&](std::initializer_list<QPointF> corners, const QColor& near, const QColor& far) {
        // face scales its corners from fractions of the scene to pixels. Its gradient runs from
        // the polygon's top-left towards the scene centre, so each surface fades from its near
        // colour to its far colour towards the back wall.
        QPolygonF polygon;
        for (QPointF c : corners)
            polygon << QPointF(c.x() * w, c.y() * h);
        QLinearGradient g(polygon.boundingRect().topLeft(), QPointF(w / 2, h / 2));
        g.setColorAt(0, near);
        g.setColorAt(1, far);
        p.setPen(QPen(QColor(15, 18, 15), std::max<qreal>(1, w / 250)));
        p.setBrush(g);
        p.drawPolygon(polygon);
    };
    // Ceiling, left wall, right wall and floor, each a quadrilateral between a frame edge and an
    // edge of the back wall.
    face({{0, 0}, {1, 0}, {0.7, 0.18}, {0.3, 0.18}}, QColor(70, 74, 70), QColor(30, 34, 30));
    face({{0, 0}, {0.3, 0.18}, {0.3, 0.8}, {0, 1}}, QColor(110, 112, 104), QColor(45, 48, 44));
    face({{1, 0}, {1, 1}, {0.7, 0.8}, {0.7, 0.18}}, QColor(100, 102, 96), QColor(40, 44, 40));
    face({{0, 1}, {0.3, 0.8}, {0.7, 0.8}, {1, 1}}, QColor(60, 52, 44), QColor(30, 28, 24));
    // The back wall fills the rectangle that is left, from (0.3, 0.18) to (0.7, 0.8).
    p.fillRect(QRectF(0.3 * w, 0.18 * h, 0.4 * w, 0.62 * h), QColor(26, 30, 26));
    // Cracks in the walls.
    Rng rng(21);
    p.setPen(QPen(QColor(20, 22, 20, 160), std::max<qreal>(1, w / 300)));
    for (int i = 0; i < 14; ++i) {
        // Even i draws a crack on the left wall and odd i on the right. Each crack is two joined
        // segments that head downward.
        bool left = i % 2 == 0;
        QPointF a =
            at(s, left ? rng.unit() * 0.25 : 0.75 + rng.unit() * 0.25, 0.15 + rng.unit() * 0.7);
        QPointF b = a + QPointF((rng.unit() - 0.5) * w * 0.08, rng.unit() * h * 0.12);
        p.drawLine(a, b);
        p.drawLine(b, b + QPointF((rng.unit() - 0.5) * w * 0.05, rng.unit() * h * 0.08));
    }
    QRadialGradient dark(at(s, 0.5, 0.52), w * 0.16);
    dark.setColorAt(0, QColor(0, 6, 3));
    dark.setColorAt(1, QColor(14, 26, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    p.drawEllipse(at(s, 0.5, 0.52), w * 0.13, h * 0.24);
    // Rails running into the dark.
    p.setPen(QPen(QColor(150, 140, 130), std::max<qreal>(1.5, w / 120)));
    p.drawLine(at(s, 0.1, 1.0), at(s, 0.46, 0.62));
    p.drawLine(at(s, 0.9, 1.0), at(s, 0.54, 0.62));
    p.setPen(QPen(QColor(90, 60, 40), std::max<qreal>(1.5, w / 100)));
    // Six sleepers rise and narrow towards the tunnel: t = i/6, y = 1 − 0.38t, half-width 0.4 −
    // 0.36t. For example, i = 3 gives y = 0.81 and a sleeper from 0.28 to 0.72.
    for (int i = 0; i < 6; ++i) {
        qreal t = i / 6.0;
        qreal y = 1.0 - t * 0.38;
        qreal half = 0.4 - t * 0.36;
        p.drawLine(at(s, 0.5 - half, y), at(s, 0.5 + half, y));
    }
    // A runaway mine cart.
    p.save();
    // The cart sits between the rails and is scaled by w/280, like the vehicles in the other
    // scenes.
    p.translate(at(s, 0.5, 0.76));
    qreal k = w / 280.0;
    p.scale(k, k);
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.setBrush(QColor(110, 70, 40));
    p.drawPolygon(
        QPolygonF({QPointF(-30, -26), QPointF(30, -26), QPointF(22, 4), QPointF(-22, 4)}));
    p.setBrush(QColor(40, 40, 45));
    p.drawEllipse(QPointF(-14, 8), 7, 7);
    p.drawEllipse(QPointF(14, 8), 7, 7);
    p.restore();
    // Something with red eyes, and the ghost fog of Shaft 9.
    for (QPointF e : {at(s, 0.47, 0.44), at(s, 0.55, 0.4)}) {
        glow(p, e, w * 0.05, QColor(255, 30, 20, 150));
        p.setBrush(QColor(255, 200, 180));
        p.drawEllipse(e, w * 0.007, w * 0.007);
    }
    // The fog goes from transparent at 0.7h to alpha 90 at the bottom edge.
    QLinearGradient fog(0, h * 0.7, 0, h);
    fog.setColorAt(0, QColor(80, 255, 140, 0));
    fog.setColorAt(1, QColor(80, 255, 140, 90));
    p.fillRect(QRectF(0, h * 0.7, w, h * 0.3), fog);
}

void paintLighthouse(QPainter& p, QSizeF s) {
    const qreal w = s.width();
    const qreal h = s.height();
    verticalGradient(p, QRectF(QPointF(0, 0), s), QColor(8, 10, 40), QColor(40, 60, 110));
    // Stars appear only in the top 55 percent. Their count scales with area, so 280 × 210 gives
    // 326.
    starfield(p, QRectF(0, 0, w, h * 0.55), 17, int(w * h / 180));
    QPointF moon = at(s, 0.82, 0.2);
    glow(p, moon, w * 0.12, QColor(220, 230, 255, 80));
    p.setBrush(QColor(240, 240, 220));
    p.drawEllipse(moon, w * 0.045, w * 0.045);
    // The beam, sweeping left over the sea.
    QPointF lamp = at(s, 0.42, 0.3);
    QPainterPath beam;
    beam.moveTo(lamp);
    beam.lineTo(at(s, -0.1, 0.12));
    beam.lineTo(at(s, -0.1, 0.45));
    beam.closeSubpath();
    // The beam fades along the line from the lamp towards x = −0.1, past the left edge, so it runs
    // out of the frame. The tower drawn later covers the point where it starts.
    QLinearGradient light(lamp, at(s, -0.1, 0.3));
    light.setColorAt(0, QColor(255, 250, 180, 200));
    light.setColorAt(1, QColor(255, 250, 180, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawPath(beam);
    // Sea.
    QLinearGradient sea(0, h * 0.6, 0, h);
    sea.setColorAt(0, QColor(20, 50, 90));
    sea.setColorAt(1, QColor(5, 15, 35));
    p.fillRect(QRectF(0, h * 0.6, w, h * 0.4), sea);
    p.setPen(QPen(QColor(150, 190, 230, 120), std::max<qreal>(1, w / 250)));
    Rng rng(8);
    for (int i = 0; i < 24; ++i) {
        QPointF c = at(s, rng.unit(), 0.64 + rng.unit() * 0.34);
        p.drawLine(c, c + QPointF(w * 0.04, 0));
    }
    // Skerrow Rock and its tower.
    QPainterPath rock;
    rock.moveTo(at(s, 0.22, 0.75));
    rock.cubicTo(at(s, 0.3, 0.6), at(s, 0.55, 0.58), at(s, 0.66, 0.76));
    // closeSubpath adds a straight base from (0.66, 0.76) back to (0.22, 0.75) under the single
    // curve.
    rock.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(35, 30, 40));
    p.drawPath(rock);
    QRectF tower(w * 0.38, h * 0.32, w * 0.08, h * 0.32);
    // The tower narrows by 0.01w on each side at the top.
    QPolygonF body({QPointF(tower.left() + w * 0.01, tower.top()),
                    QPointF(tower.right() - w * 0.01, tower.top()), tower.bottomRight(),
                    tower.bottomLeft()});
    p.setBrush(QColor(235, 235, 230));
    p.drawPolygon(body);
    p.setBrush(QColor(200, 30, 40));
    for (int band = 0; band < 3; ++band) {
        // Three red bands sit at 0.15, 0.45 and 0.75 of the tower height, each 0.12 of that height
        // tall.
        qreal y = tower.top() + tower.height() * (0.15 + band * 0.3);
        p.drawRect(
            QRectF(tower.left() + w * 0.005, y, tower.width() - w * 0.01, tower.height() * 0.12));
    }
    p.setBrush(QColor(30, 30, 35));
    p.drawRect(QRectF(tower.left() - w * 0.005, tower.top() - h * 0.07, tower.width() + w * 0.01,
                      h * 0.02));
    // The lamp is at 0.3h, below the gallery rail at 0.25h and above the tower top at 0.32h. Its
    // glow is drawn after the body, so it shines over the top of the tower.
    glow(p, lamp, w * 0.06, QColor(255, 250, 200, 255));
    p.setBrush(QColor(30, 30, 35));
    QPainterPath roof;
    roof.moveTo(tower.left(), tower.top() - h * 0.07);
    roof.lineTo(tower.center().x(), tower.top() - h * 0.13);
    roof.lineTo(tower.right(), tower.top() - h * 0.07);
    // The roof path is left open; filling it still closes the triangle.
    p.drawPath(roof);
    // A rowing boat on its way over.
    p.setBrush(QColor(120, 70, 30));
    p.drawPolygon(
        QPolygonF({at(s, 0.72, 0.8), at(s, 0.84, 0.8), at(s, 0.82, 0.84), at(s, 0.74, 0.84)}));
}

void paintScene(QPainter& painter, QSizeF size, Scene scene) {
    // save and restore wrap the whole scene because the scene painters leave the pen and brush
    // changed.
    painter.save();
    smooth(painter);
    // A Scene value not listed here matches no case and paints nothing, but the painter is still
    // restored.
    switch (scene) {
    case Scene::Space:
        paintSpace(painter, size);
        break;
    case Scene::Submarine:
        paintSubmarine(painter, size);
        break;
    case Scene::Rally:
        paintRally(painter, size);
        break;
    case Scene::Castle:
        paintCastle(painter, size);
        break;
    case Scene::IceRink:
        paintIceRink(painter, size);
        break;
    case Scene::Cavern:
        paintCavern(painter, size);
        break;
    case Scene::Airship:
        paintAirship(painter, size);
        break;
    case Scene::Quarry:
        paintQuarry(painter, size);
        break;
    case Scene::Tractor:
        paintTractor(painter, size);
        break;
    case Scene::Lighthouse:
        paintLighthouse(painter, size);
        break;
    }
    painter.restore();
}

} // namespace quendra::demodisc
