/*
 * Builds the menu background in layers, and later layers paint over earlier ones. First come a sky
 * gradient above the banner band, a radial light pool, faint circuit traces, an emblem centred on
 * the large panel and scan lines. Then the readme rail, the rollover band, the strip track and the
 * black banner bays are drawn. Layout constants place every part, and each random scatter uses a
 * fixed seed, so every build produces the same picture. The painter must be ended before
 * keepOffBlack rewrites pixels directly, leaving pure black only in the banner band.
 */
#include "tools/demo_disc/Background.h"

#include "tools/demo_disc/ArtKit.h"
#include "tools/demo_disc/Layout.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace quendra::demodisc {

namespace {

// Faint circuit traces: right-angled runs ending in solder pads.
void circuitTraces(QPainter& p, const QRect& area, uint32_t seed, int count) {
    // The fixed seed from the caller makes the traces fall in the same places every run; below()
    // takes area.width() and area.height(), so both must be positive.
    Rng rng(seed);
    p.save();
    // Aliased drawing keeps each faint run exactly one pixel wide at its low alpha; restore()
    // below brings the caller's antialiasing back.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < count; ++i) {
        // a is any point in the area; b moves it sideways by -60 to 59 without clamping; c moves
        // down or up by -40 to 39, clamped to the area's rows.
        QPoint a(area.left() + rng.below(area.width()), area.top() + rng.below(area.height()));
        QPoint b(a.x() + rng.below(120) - 60, a.y());
        QPoint c(b.x(), std::clamp(b.y() + rng.below(80) - 40, area.top(), area.bottom()));
        p.setPen(QColor(80, 140, 255, 34));
        p.drawPolyline(QPolygon({a, b, c}));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 180, 255, 60));
        // A 3 x 3 pad whose top-left is one pixel up and left of c, so it is centred on the
        // trace's end.
        p.drawRect(QRect(c - QPoint(1, 1), QSize(3, 3)));
    }
    p.restore();
}

// A halo fading to nothing at radius 150, two faint rings at radii 92 and 104, and a six-point
// bolt. save/restore keep its pens and brushes from leaking into the later layers.
void emblem(QPainter& p, QPointF centre) {
    p.save();
    smooth(p);
    QRadialGradient halo(centre, 150);
    halo.setColorAt(0, QColor(90, 60, 200, 90));
    halo.setColorAt(1, QColor(90, 60, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, 150, 150);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(140, 120, 255, 70), 6));
    p.drawEllipse(centre, 92, 92);
    p.setPen(QPen(QColor(140, 120, 255, 50), 2));
    p.drawEllipse(centre, 104, 104);
    QPainterPath bolt;
    // Bolt points are offsets from the centre, so the emblem moves with it; closeSubpath joins the
    // last point back to the first.
    bolt.moveTo(centre + QPointF(18, -80));
    bolt.lineTo(centre + QPointF(-34, 8));
    bolt.lineTo(centre + QPointF(-2, 8));
    bolt.lineTo(centre + QPointF(-20, 80));
    bolt.lineTo(centre + QPointF(36, -12));
    bolt.lineTo(centre + QPointF(4, -12));
    bolt.closeSubpath();
    p.setPen(QPen(QColor(160, 150, 255, 90), 3));
    p.setBrush(QColor(120, 100, 240, 60));
    p.drawPath(bolt);
    p.restore();
}

// The recessed rail right of the large panel where the view and print
// pictures hang.
void readmeRail(QPainter& p) {
    // The rail runs from 2 px right of the large panel to the screen's right edge, and from the
    // top panel's foot down to the bottom panel.
    const QRect rail(kLargeLeft + kLargeWidth + 2, kTopPanelHeight,
                     kScreenWidth - kLargeLeft - kLargeWidth - 2,
                     kBottomPanelTop - kTopPanelHeight);
    brushedMetal(p, rail, QColor(120, 126, 150), QColor(50, 54, 76), 77);
    // Negative depth makes these two bays sunken.
    bevel(p, QRect(rail.left() + 4, 162, 66, 98), QColor(28, 26, 52), -2);
    bevel(p, QRect(rail.left() + 8, 259, 62, 86), QColor(28, 26, 52), -2);
    for (int y : {118, 150, 330})
        rivet(p, QPointF(rail.left() + 10, y), 3);
    for (int y : {118, 150})
        rivet(p, QPointF(rail.left() + 60, y), 3);
    // The caption box, rows 122 to 147, sits between the rivet rows at 118 and 150.
    shadowText(p, QRectF(rail.left(), 122, rail.width(), 26), "README",
               artFont("Liberation Sans", 11, QFont::Black), QColor(255, 210, 90));
}

// The band behind the title strip and the rollover box.
void stripTrack(QPainter& p) {
    // The track reaches 4 px above the thumbnail strip and the same distance below it.
    const QRect track(kDemoPanelWidth, kStripTop - 4, kScreenWidth - kDemoPanelWidth,
                      kThumbHeight + 8);
    // Light at both edges and dark in the middle, so the band reads as a channel.
    QLinearGradient g(0, track.top(), 0, track.bottom());
    g.setColorAt(0, QColor(44, 40, 90));
    g.setColorAt(0.5, QColor(16, 14, 40));
    g.setColorAt(1, QColor(44, 40, 90));
    p.fillRect(track, g);
    p.setPen(QColor(120, 110, 220));
    p.drawLine(track.topLeft(), track.topRight());
    p.drawLine(track.bottomLeft(), track.bottomRight());
    p.setPen(QColor(90, 80, 170, 120));
    // Dashes 5 px long every 14 px, 3 px above the track's bottom line.
    for (int x = track.left() + 6; x < track.right(); x += 14)
        p.drawLine(x, track.bottom() - 3, x + 5, track.bottom() - 3);
}

// Where the rollover box comes down: its texts are drawn straight onto the
// background, so it is kept dark and plain there.
void rolloverBand(QPainter& p) {
    // The band runs from 5 px under the strip's bottom down to the banner band's top.
    const QRect band(kDemoPanelWidth, kStripTop + kThumbHeight + 5, kScreenWidth - kDemoPanelWidth,
                     kBannerBandTop - kStripTop - kThumbHeight - 5);
    QLinearGradient g(0, band.top(), 0, band.bottom());
    g.setColorAt(0, QColor(16, 12, 44));
    g.setColorAt(1, QColor(10, 8, 30));
    p.fillRect(band, g);
}

void bannerBays(QPainter& p) {
    // This is the only area left pure black, because keepOffBlack stops at kBannerBandTop.
    p.fillRect(QRect(0, kBannerBandTop, kScreenWidth, kScreenHeight - kBannerBandTop), Qt::black);
    for (const QRect& slot : kBannerSlots) {
        // The bay is 3 px larger than the slot on the top and left and 2 px larger on the right
        // and bottom; the light bottom and right edges drawn over the dark outline make it look
        // sunken.
        QRect bay = slot.adjusted(-3, -3, 2, 2);
        p.setPen(QColor(70, 80, 130));
        p.setBrush(Qt::NoBrush);
        p.drawRect(bay);
        p.setPen(QColor(150, 160, 220));
        p.drawLine(bay.bottomLeft(), bay.bottomRight());
        p.drawLine(bay.topRight(), bay.bottomRight());
    }
}

// Pure black is the background's see-through value: above the banner band it
// would leave trails of whatever moves over it, so it is nudged off black.
void keepOffBlack(QImage& image, int belowRow) {
    // Masking with 0xFFFFFF compares only the red, green and blue bytes and ignores alpha; each
    // matching pixel becomes the near-black qRgb(2, 2, 6).
    for (int y = 0; y < belowRow; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) == 0)
                row[x] = qRgb(2, 2, 6);
    }
}

} // namespace

QImage background() {
    QImage image = opaqueImage(kScreenWidth, kScreenHeight, QColor(14, 10, 40));
    QPainter p(&image);
    smooth(p);
    QLinearGradient sky(0, 0, 0, kBannerBandTop);
    sky.setColorAt(0, QColor(16, 10, 48));
    sky.setColorAt(0.45, QColor(36, 16, 70));
    sky.setColorAt(1, QColor(10, 8, 32));
    p.fillRect(QRect(0, 0, kScreenWidth, kBannerBandTop), sky);

    // Cool light behind the large title and the requirement lines.
    QRadialGradient pool(QPointF(190, 230), 260);
    pool.setColorAt(0, QColor(40, 60, 140, 120));
    pool.setColorAt(1, QColor(40, 60, 140, 0));
    // The pool is centred at (190, 230) with radius 260, but it fills only the part left of the
    // large panel between the top and bottom panels.
    p.fillRect(QRect(0, kTopPanelHeight, kLargeLeft, kBottomPanelTop - kTopPanelHeight), pool);
    // Seed 37 and 140 traces cover everything from the top panel's foot down to the banner band.
    circuitTraces(p, QRect(0, kTopPanelHeight, kScreenWidth, kBannerBandTop - kTopPanelHeight), 37,
                  140);
    emblem(p, QPointF(kLargeLeft + kLargeWidth / 2.0, kLargeTop + kLargeHeight / 2.0));

    // Scan lines, as on the magazine's cover.
    p.setRenderHint(QPainter::Antialiasing, false);
    // One black line at alpha 38 on every third row, with antialiasing already off so each line
    // stays one row high.
    p.setPen(QColor(0, 0, 0, 38));
    for (int y = kTopPanelHeight; y < kBannerBandTop; y += 3)
        p.drawLine(0, y, kScreenWidth, y);

    // These parts go on top of the sky, traces and scan lines; the banner bays come last so their
    // black fill covers anything above it.
    readmeRail(p);
    rolloverBand(p);
    stripTrack(p);
    bannerBays(p);
    // The painter has to end before keepOffBlack writes into the scan lines.
    p.end();
    keepOffBlack(image, kBannerBandTop);
    return image;
}

} // namespace quendra::demodisc
