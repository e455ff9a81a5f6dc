#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <cstdint>

// Painting helpers shared by all the demo disc's artwork: the chunky,
// outlined, gradient-filled lettering and bevelled metal of late-1990s
// cover disc menus.

namespace quendra::demodisc {

// The key colour of shaped pictures (clFuchsia).
inline const QColor kKey{255, 0, 255};

// An opaque 32-bit picture filled with one colour.
QImage opaqueImage(int width, int height, const QColor& fill);
// A fully transparent picture to paint shapes on.
QImage clearImage(int width, int height);

// A painter with antialiasing on for shapes and text.
void smooth(QPainter& painter);

// "Liberation Sans", "DejaVu Sans" and their condensed or serif relatives,
// at a pixel size, so artwork looks the same whatever the screen.
QFont artFont(const QString& family, int pixelSize, int weight = QFont::Bold, bool italic = false);

struct LogoStyle {
    QColor top;
    QColor bottom;
    QColor outline = Qt::black;
    qreal outlineWidth = 3;
    QPointF shadowOffset{3, 3};
    QColor shadow{0, 0, 0, 170};
};

// Text as filled outlines: drop shadow, thick outline, vertical gradient,
// placed inside `box` by `alignment`; squeezed sideways if it would not fit.
void logoText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
              const LogoStyle& style, Qt::Alignment alignment = Qt::AlignCenter);

// Text is always drawn as outlines: glyph caches and font metrics may round
// differently on the first and a later use of a font in one process, and
// the disc must come out the same every time.
QPainterPath textPath(const QString& text, const QFont& font);

// Plain text in one colour; lines split at "\n", placed by `alignment`
// (vertically centred unless Qt::AlignTop).
void plainText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
               const QColor& colour, Qt::Alignment alignment = Qt::AlignCenter);

// Plain text with a one-pixel dark shadow, for small captions.
void shadowText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                const QColor& colour, Qt::Alignment alignment = Qt::AlignCenter);

void verticalGradient(QPainter& painter, const QRectF& box, const QColor& top,
                      const QColor& bottom);

// A raised plate: face colour with light top-left and dark bottom-right edges
// `depth` pixels wide; sunken when `depth` is negative.
void bevel(QPainter& painter, const QRect& box, const QColor& face, int depth);

// Brushed metal: a vertical gradient with fine horizontal streaks.
void brushedMetal(QPainter& painter, const QRect& box, const QColor& light, const QColor& dark,
                  uint32_t seed);

// A small round rivet head.
void rivet(QPainter& painter, QPointF centre, qreal radius);

// A lightning bolt from `from` to `to`, jagged, in a glowing colour.
void lightning(QPainter& painter, QPointF from, QPointF to, const QColor& glow, uint32_t seed);

// A shaped picture: pixels of `shape` under half opacity become the key
// colour, the others are blended over `matte` (the colour the picture will
// mostly stand on) so edges stay smooth without pink fringes.
QImage keyed(const QImage& shape, const QColor& matte);

// A small deterministic generator for scattering stars, streaks and sparks.
class Rng {
  public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    double unit() { return (next() & 0xFFFF) / 65536.0; }

  private:
    uint32_t state_;
};

void starfield(QPainter& painter, const QRectF& box, uint32_t seed, int count);

// The point at fractions (fx, fy) of a scene of size `s`.
QPointF at(QSizeF s, qreal fx, qreal fy);

// A soft round light fading from `colour` at the centre to nothing at `radius`.
void glow(QPainter& painter, QPointF centre, qreal radius, QColor colour);

} // namespace quendra::demodisc
