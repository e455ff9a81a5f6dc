#include "tools/demo_disc/TitleArt.h"

#include "tools/demo_disc/ArtKit.h"
#include "tools/demo_disc/Layout.h"
#include "tools/demo_disc/Scenes.h"

#include <QPainterPath>

#include <functional>

#include <cmath>

namespace quendra::demodisc {

namespace {

// The lettering of each game's logo, as its box art would have it.
struct LogoLook {
    const char* family;
    bool italic;
    QColor top;
    QColor bottom;
    QColor outline;
};

LogoLook logoLook(Scene scene) {
    switch (scene) {
    case Scene::Space:
        return {"Liberation Sans", true, {255, 250, 200}, {255, 150, 20}, {60, 0, 40}};
    case Scene::Submarine:
        return {"DejaVu Serif", false, {255, 240, 170}, {190, 120, 30}, {40, 20, 0}};
    case Scene::Rally:
        return {"Liberation Sans", true, {255, 255, 255}, {255, 210, 0}, {150, 0, 0}};
    case Scene::Castle:
        return {"DejaVu Serif", false, {255, 220, 120}, {200, 40, 20}, {20, 0, 0}};
    case Scene::IceRink:
        return {"Liberation Sans", true, {200, 255, 255}, {255, 60, 220}, {20, 0, 60}};
    case Scene::Cavern:
        return {"DejaVu Serif", false, {230, 255, 160}, {90, 170, 40}, {20, 10, 0}};
    case Scene::Airship:
        return {"DejaVu Serif", true, {255, 255, 255}, {180, 200, 230}, {120, 10, 20}};
    case Scene::Quarry:
        return {"DejaVu Sans", false, {255, 200, 180}, {190, 10, 10}, {0, 0, 0}};
    case Scene::Tractor:
        return {"Liberation Sans", false, {255, 255, 120}, {240, 60, 20}, {20, 60, 0}};
    case Scene::Lighthouse:
        return {"DejaVu Serif", true, {255, 255, 230}, {150, 200, 255}, {10, 10, 40}};
    }
    return {"Liberation Sans", false, Qt::white, Qt::gray, Qt::black};
}

// A starburst sticker in a corner: "PLAYABLE DEMO" or "ROLLING DEMO".
void sticker(QPainter& p, QPointF centre, qreal radius, const QString& top, const QString& bottom) {
    QPainterPath star;
    const int points = 14;
    for (int i = 0; i < points * 2; ++i) {
        qreal angle = M_PI * i / points;
        qreal r = i % 2 == 0 ? radius : radius * 0.78;
        QPointF q = centre + QPointF(std::cos(angle) * r, std::sin(angle) * r);
        i == 0 ? star.moveTo(q) : star.lineTo(q);
    }
    star.closeSubpath();
    p.save();
    smooth(p);
    p.setPen(QPen(QColor(120, 0, 0), 1.5));
    p.setBrush(QColor(255, 230, 0));
    p.drawPath(star);
    p.translate(centre);
    p.rotate(12);
    plainText(p, QRectF(-radius, -radius * 0.45, radius * 2, radius * 0.45), top,
              artFont("Liberation Sans Narrow", int(radius * 0.36), QFont::Bold),
              QColor(200, 0, 0));
    plainText(p, QRectF(-radius, 0, radius * 2, radius * 0.45), bottom,
              artFont("Liberation Sans", int(radius * 0.4), QFont::Black), QColor(200, 0, 0));
    p.restore();
}

// The outer frame of a large panel: a bevelled metal edge with clipped
// corners; what lies outside it is the key colour.
QPainterPath panelOutline(QSizeF size, qreal cut) {
    QPainterPath path;
    const qreal w = size.width();
    const qreal h = size.height();
    path.moveTo(cut, 0);
    path.lineTo(w - cut, 0);
    path.lineTo(w, cut);
    path.lineTo(w, h - cut);
    path.lineTo(w - cut, h);
    path.lineTo(cut, h);
    path.lineTo(0, h - cut);
    path.lineTo(0, cut);
    path.closeSubpath();
    return path;
}

QImage framedPanel(const std::function<void(QPainter&, QSizeF)>& paintInside) {
    QImage shape = clearImage(kLargeWidth, kLargeHeight);
    QPainter p(&shape);
    smooth(p);
    const QSizeF size(kLargeWidth, kLargeHeight);
    QPainterPath outer = panelOutline(size, 14);
    QLinearGradient metal(0, 0, kLargeWidth, kLargeHeight);
    metal.setColorAt(0, QColor(230, 235, 245));
    metal.setColorAt(0.5, QColor(120, 130, 160));
    metal.setColorAt(1, QColor(50, 55, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawPath(outer);

    const QRectF inner(6, 6, kLargeWidth - 12, kLargeHeight - 12);
    QPainterPath window = panelOutline(inner.size(), 10).translated(inner.topLeft());
    p.save();
    p.setClipPath(window);
    p.translate(inner.topLeft());
    paintInside(p, inner.size());
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 20, 35), 2));
    p.drawPath(window);
    p.setPen(QPen(QColor(10, 10, 20), 1));
    p.drawPath(outer.translated(0.5, 0.5));
    for (QPointF r :
         {QPointF(16, 3.5), QPointF(kLargeWidth - 16, 3.5), QPointF(16, kLargeHeight - 3.5),
          QPointF(kLargeWidth - 16, kLargeHeight - 3.5)})
        rivet(p, r, 2.2);
    p.end();
    return keyed(shape, QColor(24, 20, 50));
}

} // namespace

QImage largePanel(const DemoTitle& title) {
    return framedPanel([&](QPainter& p, QSizeF s) {
        paintScene(p, s, title.scene);
        const LogoLook look = logoLook(title.scene);
        // The logo in the lower middle, over a dark band that keeps it legible.
        QLinearGradient band(0, s.height() * 0.55, 0, s.height());
        band.setColorAt(0, QColor(0, 0, 0, 0));
        band.setColorAt(0.5, QColor(0, 0, 0, 150));
        band.setColorAt(1, QColor(0, 0, 0, 200));
        p.fillRect(QRectF(0, s.height() * 0.55, s.width(), s.height() * 0.45), band);
        LogoStyle style{look.top, look.bottom, look.outline, 4, {3, 3}};
        QString name = QString::fromStdString(title.gameTitle).toUpper();
        QFont font = artFont(look.family, name.size() > 12 ? 30 : 36, QFont::Black, look.italic);
        logoText(p, QRectF(8, s.height() * 0.58, s.width() - 16, s.height() * 0.24), name, font,
                 style);
        shadowText(p, QRectF(6, s.height() - 22, s.width() - 12, 16),
                   QString::fromStdString(title.tagline),
                   artFont("Liberation Sans", 11, QFont::Bold), QColor(255, 230, 80));
        p.fillRect(QRectF(0, 0, s.width(), 22), QColor(0, 0, 0, 110));
        shadowText(p, QRectF(10, 6, s.width() - 84, 14), QString::fromStdString(title.developer),
                   artFont("DejaVu Sans", 9, QFont::Bold), QColor(235, 240, 255),
                   Qt::AlignLeft | Qt::AlignVCenter);
        bool rolling = title.exePath == "no";
        sticker(p, QPointF(s.width() - 36, 42), 31, rolling ? "ROLLING" : "PLAYABLE", "DEMO");
    });
}

QImage thumbnail(const DemoTitle& title) {
    QImage big = opaqueImage(kThumbWidth * 3, kThumbHeight * 3, Qt::black);
    {
        QPainter p(&big);
        paintScene(p, big.size(), title.scene);
        const LogoLook look = logoLook(title.scene);
        LogoStyle style{look.top, look.bottom, look.outline, 6, {0, 0}};
        QString word = QString::fromStdString(title.id).toUpper();
        logoText(p, QRectF(4, big.height() - 50, big.width() - 8, 44), word,
                 artFont("Liberation Sans", 34, QFont::Black, look.italic), style);
    }
    return big.scaled(kThumbWidth, kThumbHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

QImage nextMonthPanel(int issue) {
    return framedPanel([&](QPainter& p, QSizeF s) {
        verticalGradient(p, QRectF(QPointF(0, 0), s), QColor(20, 10, 60), QColor(90, 20, 110));
        starfield(p, QRectF(QPointF(0, 0), s), uint32_t(issue), 160);
        lightning(p, QPointF(s.width() * 0.8, 0), QPointF(s.width() * 0.6, s.height()),
                  QColor(120, 200, 255), uint32_t(issue));
        LogoStyle style{QColor(255, 255, 255), QColor(120, 200, 255), QColor(10, 0, 40), 4, {3, 3}};
        logoText(p, QRectF(10, 20, s.width() - 20, 50), "NEXT MONTH",
                 artFont("Liberation Sans", 38, QFont::Black, true), style);
        shadowText(p, QRectF(10, 78, s.width() - 20, 60),
                   QString("GameVolt %1 brings you\nsix more playable demos\nand the Tapir Tumble "
                           "level pack!")
                       .arg(issue),
                   artFont("Liberation Sans", 14, QFont::Bold), QColor(255, 230, 120));
        shadowText(p, QRectF(10, s.height() - 30, s.width() - 20, 20), "ON SALE THURSDAY 6 AUGUST",
                   artFont("Liberation Sans", 13, QFont::Black), QColor(255, 255, 255));
    });
}

QImage nextMonthThumbnail() {
    QImage image = opaqueImage(kThumbWidth, kThumbHeight, QColor(40, 14, 80));
    QPainter p(&image);
    verticalGradient(p, QRectF(0, 0, kThumbWidth, kThumbHeight), QColor(20, 10, 60),
                     QColor(90, 20, 110));
    LogoStyle style{QColor(255, 255, 255), QColor(120, 200, 255), QColor(10, 0, 40), 2, {1, 1}};
    logoText(p, QRectF(2, 2, kThumbWidth - 4, kThumbHeight - 4), "?",
             artFont("Liberation Sans", 34, QFont::Black), style);
    return image;
}

} // namespace quendra::demodisc
