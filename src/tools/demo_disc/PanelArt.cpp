/*
 * Paints the menu's panel pictures with QPainter: two sliding rails, the install and readme
 * buttons in plain and highlighted forms, the feature demo panel, the rollover box and the bar
 * above the title strip. Shared helpers draw the rail rows, the rounded button face, outlined
 * caption words, and the document and printer icons. Shaped pictures start from a clear image and
 * are then handed to keyed with the colour they will stand on. Opaque ones start from a filled
 * image. Sizes come from the layout constants, so each picture fits where the menu places it.
 */
#include "tools/demo_disc/PanelArt.h"

#include "tools/demo_disc/ArtKit.h"
#include "tools/demo_disc/Layout.h"
#include "tools/demo_disc/Scenes.h"

#include <QPainterPath>

namespace quendra::demodisc {

namespace {

// The rail colour the readme pictures stand on, and the indigo of the screen.
const QColor kRailMatte{60, 64, 90};
const QColor kScreenMatte{30, 16, 60};

// Makes a strip six rows high and the full screen width. Row 0 keeps the key fill, which is the
// pixel the preview reads the rail's key from. Rows 1 to 5 step from light through the core colour
// to dark. White dots sit on row 2 every 50 pixels, starting at x = 25.
QImage bar(const QColor& light, const QColor& core, const QColor& dark) {
    QImage image = opaqueImage(kScreenWidth, 6, kKey);
    QPainter p(&image);
    const QColor rows[] = {light, core.lighter(130), core, core.darker(140), dark};
    for (int y = 1; y < 6; ++y) {
        p.setPen(rows[y - 1]);
        p.drawLine(0, y, kScreenWidth - 1, y);
    }
    p.setPen(QColor(255, 255, 255));
    for (int x = 25; x < kScreenWidth; x += 50)
        p.drawPoint(x, 2);
    return image;
}

// A rounded button: face gradient, a bright rim when highlighted.
void buttonFace(QPainter& p, QSizeF size, const QColor& face, bool highlighted) {
    // When highlighted, a yellow rounded rectangle fills the whole size first. The face then
    // shrinks by 2 pixels on each side, so a yellow rim about three pixels wide shows around it.
    smooth(p);
    QRectF box(1, 1, size.width() - 2, size.height() - 2);
    if (highlighted) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 80));
        p.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), 10, 10);
        box.adjust(2, 2, -2, -2);
    }
    QColor base = highlighted ? face.lighter(135) : face;
    // The gradient runs from the top of the face box to its bottom: lighter at the top, the base
    // colour at 45% of the way down, and darker at the bottom.
    QLinearGradient g(0, box.top(), 0, box.bottom());
    g.setColorAt(0, base.lighter(170));
    g.setColorAt(0.45, base);
    g.setColorAt(1, base.darker(190));
    p.setPen(QPen(QColor(10, 10, 20), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(box, 8, 8);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.drawLine(QPointF(box.left() + 8, box.top() + 2), QPointF(box.right() - 8, box.top() + 2));
}

void words(QPainter& p, const QRectF& box, const QString& text, int size, const QColor& top,
           const QColor& bottom) {
    LogoStyle style{top, bottom, QColor(10, 10, 20), 2.5, {1, 1}};
    logoText(p, box, text, artFont("Liberation Sans", size, QFont::Black), style);
}

void documentIcon(QPainter& p, QRectF page, bool highlighted) {
    // The sheet's top-right corner is cut 8 pixels across and 8 down. Ruled lines start 12 pixels
    // below the top, repeat every 4.5 pixels, and stop 3 pixels above the bottom.
    QPainterPath sheet;
    sheet.moveTo(page.topLeft());
    sheet.lineTo(page.right() - 8, page.top());
    sheet.lineTo(page.right(), page.top() + 8);
    sheet.lineTo(page.bottomRight());
    sheet.lineTo(page.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(QColor(20, 20, 30), 1.2));
    p.setBrush(highlighted ? QColor(255, 255, 220) : QColor(235, 235, 240));
    p.drawPath(sheet);
    p.setPen(QPen(QColor(60, 90, 200), 1.2));
    for (qreal y = page.top() + 12; y < page.bottom() - 3; y += 4.5)
        p.drawLine(QPointF(page.left() + 4, y), QPointF(page.right() - 4, y));
}

void printerIcon(QPainter& p, QRectF box, bool highlighted) {
    p.setPen(QPen(QColor(20, 20, 30), 1.2));
    p.setBrush(QColor(245, 245, 250));
    // The parts are stacked from the top. The paper is 12 high and inset 7 on each side. The body
    // starts 10 down, overlapping the paper. The output sheet starts 20 down. A ruled line and a
    // status light go on last.
    p.drawRect(QRectF(box.left() + 7, box.top(), box.width() - 14, 12)); // paper
    p.setBrush(highlighted ? QColor(120, 120, 140) : QColor(90, 90, 110));
    p.drawRoundedRect(QRectF(box.left(), box.top() + 10, box.width(), 14), 3, 3);
    p.setBrush(QColor(250, 250, 255));
    p.drawRect(QRectF(box.left() + 7, box.top() + 20, box.width() - 14, 10));
    p.setPen(QPen(QColor(60, 90, 200), 1));
    p.drawLine(QPointF(box.left() + 10, box.top() + 24), QPointF(box.right() - 10, box.top() + 24));
    p.setPen(Qt::NoPen);
    p.setBrush(highlighted ? QColor(80, 255, 80) : QColor(40, 160, 40));
    p.drawEllipse(QPointF(box.right() - 5, box.top() + 15), 2, 2);
}

} // namespace

QImage slideThing() {
    return bar(QColor(255, 240, 170), QColor(255, 150, 30), QColor(90, 30, 0));
}

QImage topSlider() {
    return bar(QColor(200, 230, 255), QColor(60, 120, 230), QColor(10, 20, 60));
}

// 84 by 40, with INSTALL in the upper 20 rows and NOW! in the lower 16. The button stands on the
// screen's indigo, so keyed is given kScreenMatte.
QImage installButtonPicture(bool highlighted) {
    QImage shape = clearImage(84, 40);
    QPainter p(&shape);
    buttonFace(p, shape.size(), QColor(30, 150, 40), highlighted);
    words(p, QRectF(4, 3, 76, 20), "INSTALL", 16, QColor(255, 255, 255), QColor(220, 255, 220));
    words(p, QRectF(4, 21, 76, 16), "NOW!", 13, QColor(255, 255, 150), QColor(255, 200, 0));
    p.end();
    return keyed(shape, kScreenMatte);
}

// 88 high against the print picture's 78. Both readme pictures stand on the rail, so both use
// kRailMatte.
QImage viewReadmePicture(bool highlighted) {
    QImage shape = clearImage(56, 88);
    QPainter p(&shape);
    buttonFace(p, shape.size(), QColor(40, 80, 190), highlighted);
    documentIcon(p, QRectF(15, 10, 26, 34), highlighted);
    words(p, QRectF(3, 50, 50, 16), "VIEW", 14, QColor(255, 255, 255), QColor(200, 220, 255));
    words(p, QRectF(3, 66, 50, 14), "README", 10, QColor(255, 240, 150), QColor(255, 190, 40));
    p.end();
    return keyed(shape, kRailMatte);
}

QImage printReadmePicture(bool highlighted) {
    QImage shape = clearImage(56, 78);
    QPainter p(&shape);
    buttonFace(p, shape.size(), QColor(150, 40, 160), highlighted);
    printerIcon(p, QRectF(10, 8, 36, 30), highlighted);
    words(p, QRectF(3, 42, 50, 16), "PRINT", 13, QColor(255, 255, 255), QColor(240, 210, 255));
    words(p, QRectF(3, 58, 50, 14), "README", 10, QColor(255, 240, 150), QColor(255, 190, 40));
    p.end();
    return keyed(shape, kRailMatte);
}

QImage demoPanel() {
    // The image starts filled with the frame colour, so the 3-pixel border outside the inner
    // rectangle keeps that colour. The space scene is translated and clipped to the inner
    // rectangle. Darkened bands, 26 rows at the top and 24 at the bottom, go behind the two small
    // lines of text. restore drops the translation and clip before the outline and texts are
    // drawn.
    QImage image = opaqueImage(kDemoPanelWidth, kDemoPanelHeight, kFrameColour);
    QPainter p(&image);
    const QRect inside(3, 3, kDemoPanelWidth - 6, kDemoPanelHeight - 6);
    p.save();
    p.translate(inside.topLeft());
    p.setClipRect(QRect(QPoint(0, 0), inside.size()));
    paintSpace(p, inside.size());
    p.fillRect(QRect(0, 0, inside.width(), 26), QColor(0, 0, 0, 140));
    p.fillRect(QRect(0, inside.height() - 24, inside.width(), 24), QColor(0, 0, 0, 160));
    p.restore();
    // This lighter outline starts at (2, 2), so rows 0 and 1 stay the frame colour.
    p.setPen(kFrameColour.lighter(220));
    p.drawRect(QRect(2, 2, kDemoPanelWidth - 5, kDemoPanelHeight - 5));
    shadowText(p, QRectF(6, 4, 188, 24), "THIS MONTH'S COVER STAR",
               artFont("Liberation Sans", 12, QFont::Black), QColor(255, 220, 80));
    LogoStyle logo{QColor(255, 250, 200), QColor(255, 150, 20), QColor(60, 0, 40), 3, {2, 2}};
    logoText(p, QRectF(6, 40, 188, 40), "STAR COURIER",
             artFont("Liberation Sans", 26, QFont::Black, true), logo);
    shadowText(p, QRectF(6, kDemoPanelHeight - 26, 188, 22), "EXCLUSIVE PLAYABLE DEMO",
               artFont("Liberation Sans", 11, QFont::Black), QColor(255, 255, 255));
    p.end();
    // The program takes its frame colour from pixel (10, 0): keep the top
    // border exactly that colour.
    for (int x = 0; x < kDemoPanelWidth; ++x)
        image.setPixel(x, 0, kFrameColour.rgb());
    return image;
}

QImage infoPanel() {
    // The program draws the box's texts first and the box over them, so the
    // inside is see-through and only the frame is drawn: a quiet outline that
    // blends with the strip's track where it peeks out between the tiles.
    QImage shape = clearImage(kInfoWidth, kInfoHeight);
    QPainter p(&shape);
    smooth(p);
    // The rounded corners leave the top-left pixels clear, so (3, 0) ends up as the key, which the
    // preview reads. The divider at y 22.5 covers exactly row 22 instead of straddling two rows.
    const QColor rim(110, 100, 210);
    p.setPen(QPen(rim, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 1, kInfoWidth - 2, kInfoHeight - 2), 8, 8);
    p.setPen(QPen(rim, 1));
    p.drawLine(QPointF(6, 22.5), QPointF(kInfoWidth - 6, 22.5));
    p.setPen(QPen(QColor(255, 140, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPoint(QPointF(kInfoWidth - 10, 12)); // a stud clear of the title text
    p.end();
    return keyed(shape, kScreenMatte);
}

QImage bottomPanel() {
    // Full screen width and 34 high: brushed metal over a plain fill, an orange line on row 0 and
    // a near-black line on the last row.
    QImage image = opaqueImage(kScreenWidth, kBottomPanelHeight, QColor(40, 44, 70));
    QPainter p(&image);
    brushedMetal(p, image.rect(), QColor(80, 86, 122), QColor(30, 32, 58), 31);
    p.setPen(QColor(255, 150, 40));
    p.drawLine(0, 0, kScreenWidth, 0);
    p.setPen(QColor(8, 6, 20));
    p.drawLine(0, kBottomPanelHeight - 1, kScreenWidth, kBottomPanelHeight - 1);
    // The red FEATURE DEMO label spans the demo panel's width less 6 pixels on each side, matching
    // the panel placed at x = 0. The sunken box starts 8 pixels past that width and is 578 wide.
    // It holds the orange heading and the hint line.
    bevel(p, QRect(6, 6, kDemoPanelWidth - 12, 22), QColor(150, 20, 30), 2);
    shadowText(p, QRectF(6, 6, kDemoPanelWidth - 12, 22), "FEATURE DEMO",
               artFont("Liberation Sans", 13, QFont::Black), QColor(255, 255, 255));
    bevel(p, QRect(kDemoPanelWidth + 8, 6, 578, 22), QColor(16, 14, 40), -2);
    shadowText(p, QRectF(kDemoPanelWidth + 18, 6, 220, 22), "MORE DEMOS ON THIS DISC",
               artFont("Liberation Sans", 13, QFont::Black), QColor(255, 150, 40),
               Qt::AlignLeft | Qt::AlignVCenter);
    shadowText(p, QRectF(kDemoPanelWidth + 240, 6, 330, 22),
               "Point at a game for details, click to choose it",
               artFont("DejaVu Sans", 10, QFont::Bold), QColor(210, 220, 255),
               Qt::AlignLeft | Qt::AlignVCenter);
    // Two rivets at mid height: one just right of the demo panel's width, and one 5 pixels in from
    // the client area's right edge.
    for (int x : {kDemoPanelWidth + 2, kClientWidth - 5})
        rivet(p, QPointF(x, 17), 2.5);
    return image;
}

} // namespace quendra::demodisc
