/*
 * Painting helpers for the demo disc's artwork, built on QPainter. Most helpers save the painter,
 * set their render hints, draw and then restore, so the caller's pen, brush and hints are kept.
 * glow does not save, and it leaves its pen and brush set. Text is turned into painter paths
 * instead of being drawn with drawText, which lets logoText squeeze, outline, shadow and
 * gradient-fill it. Textures and bolts take positions from an Rng built from a seed the caller
 * passes. keyed flattens an image with alpha onto an opaque image that marks the see-through
 * pixels with the key colour.
 */
#include "tools/demo_disc/ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace quendra::demodisc {

QImage opaqueImage(int width, int height, const QColor& fill) {
    // RGB32 has no alpha channel, so the image is fully opaque.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage clearImage(int width, int height) {
    // The image starts fully transparent, in the premultiplied format QPainter draws into most
    // directly.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void smooth(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QFont artFont(const QString& family, int pixelSize, int weight, bool italic) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void logoText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
              const LogoStyle& style, Qt::Alignment alignment) {
    QPainterPath path = textPath(text, font);
    QRectF bounds = path.boundingRect();
    // The room left for the text excludes the outline width and the horizontal shadow offset. Text
    // wider than that is squeezed horizontally only: a path 300 wide in 240 of room is scaled to
    // 0.8 of its width at its full height.
    const qreal room = box.width() - style.outlineWidth - std::abs(style.shadowOffset.x());
    qreal squeeze = bounds.width() > room ? room / bounds.width() : 1.0;
    QTransform fit = QTransform::fromScale(squeeze, 1.0);
    path = fit.map(path);
    bounds = path.boundingRect();

    // The path's origin is its baseline start, so its bounds may begin away from zero. Subtracting
    // bounds.left() puts the ink, not the origin, at the box edge.
    qreal x = box.left() - bounds.left() + style.outlineWidth / 2;
    if (alignment & Qt::AlignHCenter)
        x = box.center().x() - bounds.center().x();
    else if (alignment & Qt::AlignRight)
        x = box.right() - bounds.right() - style.outlineWidth / 2 - style.shadowOffset.x();
    // Text is centred vertically unless top or bottom alignment is asked for.
    qreal y = box.center().y() - bounds.center().y();
    if (alignment & Qt::AlignTop)
        y = box.top() - bounds.top() + style.outlineWidth / 2;
    else if (alignment & Qt::AlignBottom)
        y = box.bottom() - bounds.bottom() - style.outlineWidth / 2 - style.shadowOffset.y();
    path.translate(x, y);

    painter.save();
    smooth(painter);
    QPen outline(style.outline, style.outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // The shadow is drawn first so that the outline and fill cover it. It is both filled and
    // stroked at the outline width, so it matches the outlined shape's size.
    if (style.shadowOffset != QPointF(0, 0)) {
        QPainterPath shadow = path.translated(style.shadowOffset);
        painter.setPen(
            QPen(style.shadow, style.outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(style.shadow);
        painter.drawPath(shadow);
    }
    // The outline is stroked before the fill, so the fill hides the inner half of the stroke and
    // only the outer half shows.
    painter.strokePath(path, outline);
    // The gradient spans the translated path's own height, so the top and bottom colours land on
    // the text and not on the box.
    QLinearGradient fill(0, path.boundingRect().top(), 0, path.boundingRect().bottom());
    fill.setColorAt(0, style.top);
    fill.setColorAt(1, style.bottom);
    painter.fillPath(path, fill);
    painter.restore();
}

QPainterPath textPath(const QString& text, const QFont& font) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

void plainText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
               const QColor& colour, Qt::Alignment alignment) {
    const QStringList lines = text.split('\n');
    // Line metrics are estimated from the pixel size. At 20 px the pitch is 24 and the ascent 18.
    const qreal pitch = font.pixelSize() * 1.2;
    const qreal ascent = font.pixelSize() * 0.9;
    // The block of lines is centred in the box, or starts at the top with AlignTop. No bottom case
    // exists.
    qreal top = box.top() + (box.height() - pitch * lines.size()) / 2;
    if (alignment & Qt::AlignTop)
        top = box.top();
    painter.save();
    smooth(painter);
    for (int i = 0; i < lines.size(); ++i) {
        QPainterPath path = textPath(lines[i], font);
        // The width is measured from the path's origin to its right edge, so it includes the left
        // bearing.
        const qreal width = path.boundingRect().right();
        qreal x = box.left();
        if (alignment & Qt::AlignHCenter)
            x = box.center().x() - width / 2;
        else if (alignment & Qt::AlignRight)
            x = box.right() - width;
        painter.fillPath(
            path.translated(x, top + i * pitch + ascent + (pitch - font.pixelSize()) / 2), colour);
    }
    painter.restore();
}

void shadowText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                const QColor& colour, Qt::Alignment alignment) {
    // The shadow copy is offset one pixel right and down in mostly opaque black, and it is drawn
    // first so the coloured text sits on it.
    plainText(painter, box.translated(1, 1), text, font, QColor(0, 0, 0, 200), alignment);
    plainText(painter, box, text, font, colour, alignment);
}

void verticalGradient(QPainter& painter, const QRectF& box, const QColor& top,
                      const QColor& bottom) {
    QLinearGradient g(0, box.top(), 0, box.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    painter.fillRect(box, g);
}

void bevel(QPainter& painter, const QRect& box, const QColor& face, int depth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(box, face);
    const int d = std::abs(depth);
    QColor light = face.lighter(165);
    QColor dark = face.darker(240);
    // A negative depth swaps the light and dark edges, making the face look sunken instead of
    // raised.
    if (depth < 0)
        std::swap(light, dark);
    for (int i = 0; i < d; ++i) {
        // Each pass insets the rectangle by one more pixel, so depth 3 draws three nested rings of
        // edge lines.
        QRect r = box.adjusted(i, i, -i, -i);
        painter.setPen(light);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    painter.restore();
}

void brushedMetal(QPainter& painter, const QRect& box, const QColor& light, const QColor& dark,
                  uint32_t seed) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The vertical gradient darkens to a band just around the middle and ends slightly darker than
    // it started.
    QLinearGradient g(0, box.top(), 0, box.bottom());
    g.setColorAt(0, light);
    g.setColorAt(0.45, dark);
    g.setColorAt(0.55, dark.darker(115));
    g.setColorAt(1, light.darker(130));
    painter.fillRect(box, g);
    Rng rng(seed);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        // Each row gets 1 + width / 90 faint streaks, for example 4 per row in a 300-pixel box.
        // Each streak has a random start and a length of 20 plus rng.below(80).
        int streaks = 1 + box.width() / 90;
        for (int s = 0; s < streaks; ++s) {
            int x = box.left() + rng.below(std::max(1, box.width()));
            int len = 20 + rng.below(80);
            bool bright = rng.below(2) == 0;
            painter.setPen(bright ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 30));
            // Streaks are cut off at the box's right edge.
            painter.drawLine(x, y, std::min(box.right(), x + len), y);
        }
    }
    painter.restore();
}

void rivet(QPainter& painter, QPointF centre, qreal radius) {
    painter.save();
    smooth(painter);
    // The gradient's centre is moved up and left by a third of the radius, so the rivet looks lit
    // from the top left.
    QRadialGradient g(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    g.setColorAt(0, QColor(250, 250, 255));
    g.setColorAt(0.5, QColor(150, 155, 170));
    g.setColorAt(1, QColor(45, 45, 60));
    painter.setPen(QPen(QColor(20, 20, 30), 1));
    painter.setBrush(g);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void lightning(QPainter& painter, QPointF from, QPointF to, const QColor& glow, uint32_t seed) {
    Rng rng(seed);
    QPainterPath bolt(from);
    const int steps = 9;
    // The bolt is split into nine equal segments. across is the segment vector turned a quarter
    // turn, so each inner point moves sideways by (unit − 0.5) × 0.9 of a segment length.
    QPointF along = (to - from) / steps;
    QPointF across(-along.y(), along.x());
    for (int i = 1; i < steps; ++i)
        bolt.lineTo(from + along * i + across * (rng.unit() - 0.5) * 0.9);
    bolt.lineTo(to);
    painter.save();
    smooth(painter);
    painter.setBrush(Qt::NoBrush);
    // Two translucent passes, 9 px at alpha 50 and 5 px at alpha 110, form the glow under a 1.6 px
    // white core.
    for (int width : {9, 5}) {
        QColor c = glow;
        c.setAlpha(width == 9 ? 50 : 110);
        painter.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(bolt);
    }
    painter.setPen(QPen(QColor(255, 255, 255), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(bolt);
    painter.restore();
}

QImage keyed(const QImage& shape, const QColor& matte) {
    // The image is converted to non-premultiplied ARGB32 so the colour channels are straight
    // values and can be blended against the matte.
    const QImage src = shape.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(in[x]);
            // Pixels under half opacity become the key colour kKey. The rest are blended onto the
            // matte by their alpha and made opaque. With a = 200, c = 255 and m = 0, (51000 + 127)
            // / 255 gives 200.
            if (a < 128) {
                row[x] = kKey.rgb();
                continue;
            }
            auto mix = [a](int c, int m) { return (c * a + m * (255 - a) + 127) / 255; };
            row[x] = qRgb(mix(qRed(in[x]), matte.red()), mix(qGreen(in[x]), matte.green()),
                          mix(qBlue(in[x]), matte.blue()));
        }
    }
    return out;
}

void starfield(QPainter& painter, const QRectF& box, uint32_t seed, int count) {
    Rng rng(seed);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < count; ++i) {
        QPointF p(box.left() + rng.unit() * box.width(), box.top() + rng.unit() * box.height());
        // Brightness is 120 plus rng.below(136). The tint keeps red full for 0 and blue at the
        // brightness for 2, and blue is otherwise 255. Brightness 200 with tint 1 gives (150, 175,
        // 255).
        int bright = 120 + rng.below(136);
        int tint = rng.below(3);
        QColor c(tint == 0 ? bright : bright * 3 / 4, bright * 7 / 8, tint == 2 ? bright : 255);
        c = QColor(std::min(255, c.red()), std::min(255, c.green()), std::min(255, c.blue()));
        painter.setPen(c);
        painter.drawPoint(p);
        // When rng.below(12) is 0, the star gets a dimmer cross of its four neighbouring pixels.
        if (rng.below(12) == 0) {
            painter.setPen(QColor(c.red(), c.green(), c.blue(), 120));
            painter.drawPoint(p + QPointF(1, 0));
            painter.drawPoint(p + QPointF(-1, 0));
            painter.drawPoint(p + QPointF(0, 1));
            painter.drawPoint(p + QPointF(0, -1));
        }
    }
    painter.restore();
}

QPointF at(QSizeF s, qreal fx, qreal fy) {
    // Maps fractions of a size to a point, so (0.5, 0.5) is the centre of the size.
    return {fx * s.width(), fy * s.height()};
}

void glow(QPainter& painter, QPointF centre, qreal radius, QColor colour) {
    QRadialGradient g(centre, radius);
    g.setColorAt(0, colour);
    // The colour is a by-value copy, so only this gradient's rim becomes transparent. The glow
    // fades from the full colour at the centre to the same hue at zero alpha at the radius.
    colour.setAlpha(0);
    g.setColorAt(1, colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(g);
    painter.drawEllipse(centre, radius, radius);
}

} // namespace quendra::demodisc
