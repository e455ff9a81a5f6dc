// Banners 5 to 8 (Zeppelin Tycoon, back issues, Brass Leviathan, VoltShop)
// and the free-issue side banner.
#include "tools/demo_disc/ArtKit.h"
#include "tools/demo_disc/BannerGifs.h"
#include "tools/demo_disc/BannerKit.h"
#include "tools/demo_disc/Scenes.h"

#include <QPainterPath>

namespace quendra::demodisc {

namespace {

// Index 8 of the palette: the deep sea blue behind Brass Leviathan's bubbles,
// which is also the banner's background colour for "restore background".
constexpr uint8_t kSeaIndex = 8;

// A small magazine cover: the masthead is pinned to the top edge, and the issue number is centred
// in the box below a 10 px drop.
void cover(QPainter& p, QRectF box, const QColor& colour, int issue) {
    p.save();
    smooth(p);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(colour);
    p.drawRect(box);
    plainText(p, box.adjusted(1, 1, -1, 0), "GAMEVOLT",
              artFont("Liberation Sans Narrow", 8, QFont::Bold, true), QColor(255, 255, 255),
              Qt::AlignTop | Qt::AlignHCenter);
    plainText(p, box.adjusted(0, 10, 0, 0), QString::number(issue),
              artFont("Liberation Sans", 16, QFont::Black), QColor(255, 255, 255));
    p.restore();
}

} // namespace

// Six whole frames with disposal 2. Each frame covers the whole banner, so clearing to the
// background between frames never shows.
GifAnimation zeppelinBanner() {
    GifAnimation a{kBannerWidth, kBannerHeight, 0, std::nullopt, {}};
    auto paint = [](int step) {
        QImage image = bannerBackdrop(kBannerWidth, QColor(60, 130, 230), QColor(190, 225, 255));
        QPainter p(&image);
        // The zeppelin's x is -60 + 44 × step: it starts at -60, partly off the left edge, and
        // reaches 160 at step 5.
        drawZeppelin(p, QPointF(-60 + step * 44, 30), 0.5);
        logoText(p, QRectF(230, 2, 230, 36), "ZEPPELIN TYCOON",
                 artFont("DejaVu Serif", 24, QFont::Black, true),
                 {QColor(255, 255, 255), QColor(200, 210, 240), QColor(120, 10, 20), 3, {2, 2}});
        shadowText(p, QRectF(230, 38, 230, 18), "Take to the skies - demo inside!",
                   artFont("Liberation Sans", 12, QFont::Bold), QColor(255, 255, 255));
        return image;
    };
    // The first frame is only a setting-up picture, shown for no time at all.
    a.frames.push_back(wholeFrame(paint(0), 0, 2));
    for (int step = 1; step <= 5; ++step)
        a.frames.push_back(wholeFrame(paint(step), step == 5 ? 200 : 25, 2));
    return a;
}

// Three whole frames, one per cover, each shown for 100 cs.
GifAnimation backIssuesBanner() {
    GifAnimation a{kBannerWidth, kBannerHeight, 0, 0, {}};
    const QColor colours[] = {QColor(200, 30, 40), QColor(30, 90, 200), QColor(30, 150, 60)};
    for (int shown = 0; shown < 3; ++shown) {
        QImage image = bannerBackdrop(kBannerWidth, QColor(250, 250, 250), QColor(200, 200, 210));
        QPainter p(&image);
        for (int i = 0; i < 3; ++i)
            cover(p, QRectF(12 + i * 44, 6 + (i == shown ? 0 : 4), 38, 48), colours[i], 34 + i);
        logoText(p, QRectF(150, 2, 310, 34), "MISSED AN ISSUE?",
                 artFont("Liberation Sans", 28, QFont::Black),
                 {QColor(230, 30, 40), QColor(140, 0, 10), QColor(255, 255, 255), 3, {2, 2}});
        shadowText(p, QRectF(150, 36, 310, 18), "Back issues with cover CDs: only \u00a34.50",
                   artFont("Liberation Sans", 12, QFont::Bold), QColor(20, 20, 60));
        p.end();
        a.frames.push_back(wholeFrame(image, 100, 1));
    }
    return a;
}

GifAnimation leviathanBanner() {
    GifAnimation a{kBannerWidth, kBannerHeight, kSeaIndex, 0, {}};
    // The base is filled with the exact palette colour, so areas restored to the background colour
    // match it.
    const QColor sea = paletteColour(kSeaIndex);
    QImage base = opaqueImage(kBannerWidth, kBannerHeight, sea);
    {
        QPainter p(&base);
        p.save();
        // The clip keeps the submarine scene in the left 300 px, off the text and the bubble
        // column.
        p.setClipRect(QRect(0, 0, 300, kBannerHeight));
        paintSubmarine(p, QSizeF(300, kBannerHeight));
        p.restore();
        logoText(p, QRectF(6, 2, 290, 40), "BRASS LEVIATHAN",
                 artFont("DejaVu Serif", 26, QFont::Black),
                 {QColor(255, 240, 170), QColor(190, 120, 30), QColor(40, 20, 0), 3, {2, 2}});
        shadowText(p, QRectF(304, 4, 132, 52), "Full steam\nbelow!\nWatch the trailer",
                   artFont("Liberation Sans", 12, QFont::Bold), QColor(255, 240, 170));
    }
    // The base is dithered; the bubble frames after it are quantised with Dither::None.
    a.frames.push_back(wholeFrame(base, 40, 1, Dither::Ordered));
    // Bubbles rise past the words on the right; after each frame its area
    // goes back to the background colour, the same plain sea blue.
    const QRect column(440, 0, 24, kBannerHeight);
    for (int step = 0; step < 6; ++step) {
        QImage frame = clearImage(kBannerWidth, kBannerHeight);
        QPainter p(&frame);
        smooth(p);
        p.setPen(QPen(QColor(220, 255, 255), 1.5));
        for (int b = 0; b < 3; ++b) {
            // Each bubble rises 9 px per step and wraps within 56. At step 0 the bubbles are at y
            // 56, 36 and 16; at step 1 they are at 47, 27 and 7.
            int y = 56 - ((step * 9 + b * 20) % 56);
            // Bubble b sits at x 446 + 6b with radius 2.5 + b.
            p.drawEllipse(QPointF(column.left() + 6 + b * 6, y), 2.5 + b, 2.5 + b);
        }
        p.end();
        a.frames.push_back(partFrame(frame, column, 10, 2, true, Dither::None));
    }
    return a;
}

// A base with delay 0 and disposal 1, then three opaque offer frames of 150 cs, each drawn on a
// fresh copy of the base.
GifAnimation voltshopBanner() {
    GifAnimation a{kBannerWidth, kBannerHeight, 0, std::nullopt, {}};
    QImage base = bannerBackdrop(kBannerWidth, QColor(40, 10, 80), QColor(120, 20, 140));
    {
        QPainter p(&base);
        logoText(p, QRectF(8, 4, 180, 52), "VoltShop",
                 artFont("Liberation Sans", 34, QFont::Black, true),
                 {QColor(255, 255, 160), QColor(255, 120, 0), QColor(40, 0, 30), 3, {2, 2}});
    }
    a.frames.push_back(wholeFrame(base, 0, 1));
    const QRect offer(200, 6, 260, 48);
    for (const char* text : {"T-SHIRTS \u00a39.99", "MUGS \u00a34.99", "BINDERS \u00a35.99"}) {
        QImage frame = base.copy();
        QPainter p(&frame);
        // The half-dark box sits behind the offer; because each offer is drawn on a new copy, the
        // box never darkens twice.
        p.fillRect(offer, QColor(0, 0, 0, 120));
        logoText(p, offer, text, artFont("Liberation Sans", 24, QFont::Black),
                 {QColor(255, 255, 255), QColor(200, 230, 255), QColor(30, 0, 60), 3, {2, 2}});
        p.end();
        a.frames.push_back(partFrame(frame, offer, 150, 1, false));
    }
    return a;
}

// Two whole frames at the narrower ad-bar width: lit, with a brighter red and a yellow top on the
// title, then unlit. Each lasts 70 cs.
GifAnimation freeIssueBar() {
    GifAnimation a{kAdBarWidth, kBannerHeight, 0, 0, {}};
    for (bool lit : {true, false}) {
        QImage image = bannerBackdrop(kAdBarWidth, lit ? QColor(230, 20, 30) : QColor(170, 10, 20),
                                      QColor(90, 0, 10));
        QPainter p(&image);
        logoText(p, QRectF(4, 2, kAdBarWidth - 8, 30), "FREE ISSUE!",
                 artFont("Liberation Sans", 22, QFont::Black),
                 {lit ? QColor(255, 255, 120) : QColor(255, 255, 255),
                  QColor(255, 200, 0),
                  QColor(60, 0, 0),
                  3,
                  {2, 2}});
        // The "\n" splits the caption into two centred lines.
        shadowText(p, QRectF(4, 32, kAdBarWidth - 8, 24), "Subscribe to GameVolt\nand save 25%",
                   artFont("Liberation Sans", 10, QFont::Bold), QColor(255, 255, 255));
        p.end();
        a.frames.push_back(wholeFrame(image, 70, 1));
    }
    return a;
}

// Each function is called once here, and the list order pairs each animation with its file name.
std::vector<BannerGif> bannerGifs() {
    return {
        {"banner0.gif", courierBanner()},    {"banner1.gif", thunderbyteBanner()},
        {"banner2.gif", wirewaveBanner()},   {"banner3.gif", tapirBanner()},
        {"banner4.gif", gravlockBanner()},   {"banner5.gif", zeppelinBanner()},
        {"banner6.gif", backIssuesBanner()}, {"banner7.gif", leviathanBanner()},
        {"banner8.gif", voltshopBanner()},   {"freeissue_adbar.gif", freeIssueBar()},
    };
}

} // namespace quendra::demodisc
