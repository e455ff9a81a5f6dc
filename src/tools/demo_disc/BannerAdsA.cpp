// Banners 0 to 4: Star Courier, Thunderbyte, Wirewave, Tapir Tumble, Gravlock.
#include "tools/demo_disc/ArtKit.h"
#include "tools/demo_disc/BannerGifs.h"
#include "tools/demo_disc/BannerKit.h"
#include "tools/demo_disc/Scenes.h"

#include <QPainterPath>

namespace quendra::demodisc {

namespace {

// Pale yellow to orange with a dark 3 px outline and a 2 px shadow offset; the shadow colour keeps
// LogoStyle's default.
const LogoStyle kHotLogo{QColor(255, 250, 200), QColor(255, 140, 0), QColor(50, 0, 30), 3, {2, 2}};

// The figure is drawn around its own origin after translate and rotate, so a pose only moves that
// origin and tilts it. Unrotated, it spans about x -17 to 30 and y -17 to 15.
void tapir(QPainter& p, QPointF at, qreal tilt) {
    p.save();
    smooth(p);
    p.translate(at);
    p.rotate(tilt);
    p.setPen(QPen(QColor(70, 30, 0), 1.5));
    p.setBrush(QColor(240, 170, 40));               // saffron, of course
    p.drawEllipse(QPointF(0, 0), 17, 11);           // body
    p.drawEllipse(QPointF(15, -6), 8, 7);           // head
    p.drawRoundedRect(QRectF(20, -6, 10, 5), 2, 2); // snout
    p.drawEllipse(QPointF(11, -13), 3, 4);          // ear
    for (qreal x : {-11.0, -4.0, 5.0, 11.0})
        p.drawRect(QRectF(x - 2, 8, 4, 7)); // legs
    p.setBrush(QColor(20, 10, 0));
    p.drawEllipse(QPointF(17, -8), 1.4, 1.4);
    p.restore();
}

} // namespace

// One whole base frame with disposal 1 (left in place), then four opaque part frames over the
// strap area. Each part frame replaces only that area, so the logo stays on screen while the strap
// lines cycle every 90 cs.
GifAnimation courierBanner() {
    GifAnimation a{kBannerWidth, kBannerHeight, 0, 0, {}};
    QImage base = opaqueImage(kBannerWidth, kBannerHeight, Qt::black);
    {
        QPainter p(&base);
        paintSpace(p, base.size());
        logoText(p, QRectF(8, 4, 230, 52), "STAR COURIER",
                 artFont("Liberation Sans", 30, QFont::Black, true), kHotLogo);
    }
    a.frames.push_back(wholeFrame(base, 60, 1));
    const QRect strap(250, 8, 210, 44);
    const char* lines[] = {"PLAYABLE DEMO", "ON THIS CD!", "CLICK TO SEE", "THE TRAILER"};
    for (const char* line : lines) {
        // Each line is painted on a fresh copy of the base, so no earlier line shows through the
        // half-dark strap.
        QImage frame = base.copy();
        QPainter p(&frame);
        p.fillRect(strap, QColor(0, 0, 0, 150));
        logoText(p, strap, line, artFont("Liberation Sans", 22, QFont::Black),
                 {QColor(255, 255, 255), QColor(120, 220, 255), QColor(0, 0, 40), 3, {2, 2}});
        p.end();
        // Without transparency, partFrame makes the whole strap rectangle opaque, which hides the
        // line before it.
        a.frames.push_back(partFrame(frame, strap, 90, 1, false));
    }
    return a;
}

// Every frame is a whole picture. `flash` lights the backdrop, and `bolt` picks the bolt's ends
// and seed; -1 draws no bolt. Bolt 0 runs from (280, 0) to (300, 60), and bolt 1 from (304, 0) to
// (308, 60).
GifAnimation thunderbyteBanner() {
    GifAnimation a{kBannerWidth, kBannerHeight, 0, 0, {}};
    auto paint = [](bool flash, int bolt) {
        QImage image =
            bannerBackdrop(kBannerWidth, flash ? QColor(200, 220, 255) : QColor(20, 20, 60),
                           flash ? QColor(80, 110, 255) : QColor(0, 0, 20));
        QPainter p(&image);
        // The seed is bolt + 1, so a flash frame and the frame after it show the same jagged bolt.
        // The two bolts differ from each other.
        if (bolt >= 0)
            lightning(p, QPointF(280 + bolt * 24, 0), QPointF(300 + bolt * 8, 60),
                      QColor(140, 200, 255), uint32_t(bolt + 1));
        logoText(p, QRectF(10, 2, 250, 36), "THUNDERBYTE VX",
                 artFont("Liberation Sans", 28, QFont::Black, true),
                 {QColor(255, 255, 255), QColor(150, 190, 255), QColor(0, 0, 40), 3, {2, 2}});
        shadowText(p, QRectF(12, 38, 260, 18), "3D graphics that hit like a storm",
                   artFont("Liberation Sans", 12, QFont::Bold), QColor(255, 230, 120),
                   Qt::AlignLeft | Qt::AlignVCenter);
        // The card itself.
        p.setPen(QPen(QColor(0, 0, 0), 1));
        // A green board with a gold edge strip under it and three dark chips.
        p.setBrush(QColor(20, 110, 60));
        p.drawRect(QRect(330, 12, 120, 36));
        p.setBrush(QColor(220, 190, 60));
        p.drawRect(QRect(340, 46, 90, 6));
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(QRect(350, 18, 34, 24));
        p.drawRect(QRect(394, 20, 14, 10));
        p.drawRect(QRect(414, 20, 14, 10));
        return image;
    };
    // Disposal 0: each frame simply replaces the last.
    a.frames.push_back(wholeFrame(paint(false, -1), 80, 0));
    // 2 cs is the 20 ms flash; the calm frames around it last 80, 40 and 120 cs.
    a.frames.push_back(wholeFrame(paint(true, 0), 2, 0));
    a.frames.push_back(wholeFrame(paint(false, 0), 40, 0));
    a.frames.push_back(wholeFrame(paint(true, 1), 2, 0));
    a.frames.push_back(wholeFrame(paint(false, 1), 120, 0));
    return a;
}

// A base frame with disposal 1, then five see-through badge frames with disposal 3.
GifAnimation wirewaveBanner() {
    GifAnimation a{kBannerWidth, kBannerHeight, 0, 3, {}};
    QImage base = bannerBackdrop(kBannerWidth, QColor(0, 150, 200), QColor(0, 50, 110));
    {
        QPainter p(&base);
        smooth(p);
        p.setPen(QPen(QColor(255, 255, 255, 70), 2));
        for (int i = 0; i < 4; ++i) {
            QPainterPath wave;
            // Wave i sits 5 px lower than wave i - 1. Each quadTo makes a 24 px bump whose control
            // point is 8 px above its ends, and the last bump ends past the right edge.
            wave.moveTo(0, 40 + i * 5);
            for (int x = 0; x <= kBannerWidth; x += 24)
                wave.quadTo(x + 12, 32 + i * 5, x + 24, 40 + i * 5);
            p.drawPath(wave);
        }
        logoText(p, QRectF(10, 4, 200, 34), "wirewave",
                 artFont("DejaVu Sans", 30, QFont::Bold, true),
                 {QColor(255, 255, 255), QColor(200, 240, 255), QColor(0, 30, 70), 3, {2, 2}});
        shadowText(p, QRectF(12, 38, 200, 18), "Internet for everyone",
                   artFont("Liberation Sans", 12, QFont::Bold), QColor(255, 255, 255),
                   Qt::AlignLeft | Qt::AlignVCenter);
    }
    a.frames.push_back(wholeFrame(base, 50, 1));
    // A badge sliding in from the right; each step is undone before the next
    // (restore previous), so the waves behind it stay whole.
    for (int step = 0; step < 5; ++step) {
        QImage frame = clearImage(kBannerWidth, kBannerHeight);
        QPainter p(&frame);
        smooth(p);
        // x is 418, 366, 314, 262 and 210 in turn. At the first step only about 50 px of the 200
        // px badge lies inside the banner.
        qreal x = 418 - step * 52;
        p.setPen(QPen(QColor(120, 0, 0), 2));
        p.setBrush(QColor(255, 220, 0));
        p.drawRoundedRect(QRectF(x, 6, 200, 48), 14, 14);
        logoText(p, QRectF(x + 4, 6, 192, 48), "30 DAYS FREE!",
                 artFont("Liberation Sans", 24, QFont::Black), kHotLogo);
        p.end();
        // The 206 px area covers the badge plus its pen; it is cut to the frame, so at step 0 it
        // spans x 416 to 467.
        QRect area = QRect(int(x) - 2, 4, 206, 52).intersected(frame.rect());
        // Each step lasts 8 cs except the last, which holds the badge for 300 cs.
        a.frames.push_back(partFrame(frame, area, step == 4 ? 300 : 8, 3, true));
    }
    return a;
}

// A painted base frame with disposal 1, then five poses on a clear layer with disposal 3 and no
// dither, each shown for 12 cs.
GifAnimation tapirBanner() {
    GifAnimation a{kBannerWidth, kBannerHeight, 0, 0, {}};
    QImage base = bannerBackdrop(kBannerWidth, QColor(110, 190, 255), QColor(60, 160, 60));
    {
        QPainter p(&base);
        logoText(p, QRectF(150, 2, 310, 36), "TAPIR TUMBLE!",
                 artFont("Liberation Sans", 30, QFont::Black, true),
                 {QColor(255, 255, 255), QColor(255, 230, 150), QColor(110, 30, 0), 3, {2, 2}});
        shadowText(p, QRectF(150, 38, 310, 18), "Saffron's own game - free on this CD",
                   artFont("Liberation Sans", 12, QFont::Bold), QColor(255, 240, 170));
    }
    a.frames.push_back(wholeFrame(base, 30, 1));
    // Saffron bounces along on a see-through layer; each pose is undone
    // before the next (restore previous).
    const QPointF poses[] = {{30, 44}, {60, 22}, {90, 12}, {120, 22}, {140, 44}};
    // The tilts are in degrees. With y pointing down, -15 turns the snout up while rising and 15
    // turns it down while falling.
    const qreal tilts[] = {0, -15, 0, 15, 0};
    for (int i = 0; i < 5; ++i) {
        QImage frame = clearImage(kBannerWidth, kBannerHeight);
        QPainter p(&frame);
        tapir(p, poses[i], tilts[i]);
        p.end();
        // A 60 x 40 area around each pose; at (30, 44) it covers rows 24 to 63, which intersected
        // cuts to 24 to 59.
        QRect area =
            QRect(int(poses[i].x()) - 24, int(poses[i].y()) - 20, 60, 40).intersected(frame.rect());
        a.frames.push_back(partFrame(frame, area, 12, 3, true, Dither::None));
    }
    return a;
}

// A single still frame with delay 0 and disposal 1.
GifAnimation gravlockBanner() {
    GifAnimation a{kBannerWidth, kBannerHeight, 0, std::nullopt, {}};
    QImage image = bannerBackdrop(kBannerWidth, QColor(60, 60, 70), QColor(10, 10, 14));
    QPainter p(&image);
    smooth(p);
    // The joypad.
    p.setPen(QPen(QColor(0, 0, 0), 1.5));
    p.setBrush(QColor(90, 90, 100));
    p.drawRoundedRect(QRectF(16, 10, 96, 40), 18, 18);
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(QRectF(32, 24, 18, 6));
    p.drawRect(QRectF(38, 18, 6, 18));
    // Two buttons, red at x 82 and green at x 94, on the pad's right.
    for (auto [x, c] :
         {std::pair{82.0, QColor(230, 40, 40)}, std::pair{94.0, QColor(40, 200, 60)}}) {
        p.setBrush(c);
        p.drawEllipse(QPointF(x, 26), 5, 5);
    }
    logoText(p, QRectF(130, 4, 320, 34), "GRAVLOCK PRO",
             artFont("Liberation Sans", 30, QFont::Black),
             {QColor(230, 230, 240), QColor(140, 140, 160), QColor(0, 0, 0), 3, {2, 2}});
    shadowText(p, QRectF(130, 38, 320, 18), "Eight buttons. Zero lag. Total control.",
               artFont("Liberation Sans", 12, QFont::Bold), QColor(255, 60, 60));
    p.end();
    a.frames.push_back(wholeFrame(image, 0, 1));
    return a;
}

} // namespace quendra::demodisc
