#include "tools/demo_disc/TopPanelArt.h"

#include "tools/demo_disc/ArtKit.h"
#include "tools/demo_disc/Layout.h"

#include <QPainterPath>

#include <algorithm>

namespace quendra::demodisc {

namespace {

enum class Icon { Joystick, Plus, Disks, Power, Wrench, Question, Tapir };

struct ButtonLook {
    QColor face;
    Icon icon;
};

// In the order of kSectionButtons.
const std::array<ButtonLook, 7> kLooks{{
    {QColor(40, 90, 200), Icon::Joystick},
    {QColor(30, 140, 70), Icon::Plus},
    {QColor(120, 50, 170), Icon::Disks},
    {QColor(190, 30, 30), Icon::Power},
    {QColor(20, 130, 140), Icon::Wrench},
    {QColor(70, 90, 140), Icon::Question},
    {QColor(220, 120, 20), Icon::Tapir},
}};

void drawIcon(QPainter& p, Icon icon, QPointF c) {
    p.save();
    smooth(p);
    p.translate(c);
    QPen ink(QColor(255, 255, 255), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case Icon::Joystick:
        p.drawLine(QPointF(0, 4), QPointF(2, -6));
        p.setBrush(QColor(255, 60, 60));
        p.drawEllipse(QPointF(2, -7), 3, 3);
        p.setBrush(QColor(255, 255, 255));
        p.drawRoundedRect(QRectF(-8, 4, 16, 5), 2, 2);
        break;
    case Icon::Plus:
        p.setPen(QPen(QColor(255, 255, 255), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-7, 0), QPointF(7, 0));
        p.drawLine(QPointF(0, -7), QPointF(0, 7));
        break;
    case Icon::Disks:
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(-8, -8 + i * 5, 16, 6));
        break;
    case Icon::Power:
        p.drawArc(QRectF(-7, -6, 14, 14), 120 * 16, 300 * 16);
        p.drawLine(QPointF(0, -9), QPointF(0, 0));
        break;
    case Icon::Wrench:
        p.drawLine(QPointF(-6, 7), QPointF(4, -3));
        p.drawEllipse(QPointF(5, -5), 4, 4);
        break;
    case Icon::Question:
        p.drawEllipse(QPointF(0, 0), 8, 8);
        plainText(p, QRectF(-8, -8, 16, 16), "?", artFont("Liberation Sans", 12, QFont::Black),
                  QColor(255, 255, 255));
        break;
    case Icon::Tapir: {
        // Saffron in profile: round head, ear up, trunk-like snout curling down.
        QPainterPath head;
        head.addEllipse(QPointF(-3, 0), 7, 6.5);
        QPainterPath snout;
        snout.moveTo(1, -5);
        snout.cubicTo(8, -5, 12, -2, 12, 5);
        snout.lineTo(9, 5);
        snout.cubicTo(9, 2, 6, 1, 1, 4);
        snout.closeSubpath();
        p.setPen(QPen(QColor(60, 20, 0), 1.2));
        p.setBrush(QColor(255, 230, 160));
        p.drawEllipse(QPointF(-7, -6), 2.5, 3.5); // ear
        p.drawPath(head.united(snout));
        p.setBrush(QColor(20, 10, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(0, -2), 1.4, 1.4); // eye
        break;
    }
    }
    p.restore();
}

void plate(QPainter& p, const QRect& box, const ButtonLook& look, const QString& label) {
    p.save();
    smooth(p);
    QLinearGradient g(0, box.top(), 0, box.bottom());
    g.setColorAt(0, look.face.lighter(160));
    g.setColorAt(0.5, look.face);
    g.setColorAt(1, look.face.darker(170));
    p.setPen(QPen(QColor(10, 10, 24), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.drawLine(QPointF(box.left() + 6, box.top() + 2.5), QPointF(box.right() - 6, box.top() + 2.5));
    p.restore();
    if (label.isEmpty())
        return;
    const QFont font = artFont("Liberation Sans", 17, QFont::Black);
    const qreal textWidth = textPath(label, font).boundingRect().right();
    // Narrow buttons carry their label alone.
    const bool withIcon = textWidth + 34 <= box.width();
    const qreal iconRoom = withIcon ? 24 : 0;
    const qreal left = box.center().x() - (textWidth + iconRoom) / 2;
    if (withIcon)
        drawIcon(p, look.icon, QPointF(left + 9, box.center().y() + 0.5));
    LogoStyle style{
        QColor(255, 255, 255), QColor(255, 236, 170), QColor(10, 10, 30), 2.5, {1.5, 1.5}};
    logoText(p, QRectF(left + iconRoom, box.top(), textWidth + 6, box.height()), label, font, style,
             Qt::AlignLeft | Qt::AlignVCenter);
}

// The magazine's name, big and bright, at the left of the panel.
void masthead(QPainter& p, const QString& strap) {
    lightning(p, QPointF(20, 8), QPointF(300, 70), QColor(90, 170, 255), 3);
    LogoStyle logo{QColor(255, 255, 160), QColor(255, 120, 0), QColor(40, 0, 30), 5, {4, 4}};
    logoText(p, QRectF(12, 4, 300, 64), "GAMEVOLT",
             artFont("Liberation Sans", 58, QFont::Black, true), logo);
    shadowText(p, QRectF(16, 66, 296, 16), "THE PC GAMES MAGAZINE WITH THE SPARK",
               artFont("Liberation Sans", 11, QFont::Bold), QColor(200, 225, 255),
               Qt::AlignLeft | Qt::AlignVCenter);
    p.save();
    smooth(p);
    p.setPen(QPen(QColor(60, 0, 0), 1));
    p.setBrush(QColor(210, 20, 30));
    p.drawRoundedRect(QRectF(16, 84, 130, 17), 3, 3);
    p.restore();
    shadowText(p, QRectF(16, 84, 130, 17), strap, artFont("Liberation Sans", 11, QFont::Black),
               QColor(255, 255, 255));
    shadowText(p, QRectF(152, 84, 160, 17), "JULY 1998  \u2022  \u00a33.99",
               artFont("Liberation Sans", 11, QFont::Bold), QColor(255, 210, 90),
               Qt::AlignLeft | Qt::AlignVCenter);
}

QImage panelBase() {
    QImage image = opaqueImage(kScreenWidth, kTopPanelHeight, QColor(40, 44, 70));
    QPainter p(&image);
    brushedMetal(p, image.rect(), QColor(70, 76, 112), QColor(26, 28, 52), 12);
    p.setPen(QColor(255, 150, 40));
    p.drawLine(0, kTopPanelHeight - 3, kScreenWidth, kTopPanelHeight - 3);
    p.setPen(QColor(255, 220, 140));
    p.drawLine(0, kTopPanelHeight - 2, kScreenWidth, kTopPanelHeight - 2);
    p.setPen(QColor(8, 6, 20));
    p.drawLine(0, kTopPanelHeight - 1, kScreenWidth, kTopPanelHeight - 1);
    return image;
}

QImage topPanel(bool labels) {
    QImage image = panelBase();
    QPainter p(&image);
    masthead(p, "COVER CD 37");
    bevel(p, QRect(322, 12, kClientWidth - 322 - 1, 79), QColor(14, 14, 34), -2);
    for (int x : {327, 470, 596})
        rivet(p, QPointF(x + 6, 7), 2.5);
    for (size_t i = 0; i < kSectionButtons.size(); ++i) {
        const SectionButton& button = kSectionButtons[i];
        QRect box = sectionZone(button).adjusted(3, 2, -3, -2);
        box.setRight(std::min(box.right(), kClientWidth - 3));
        const QString caption =
            QString::fromLatin1(button.caption.data(), qsizetype(button.caption.size()));
        plate(p, box, kLooks[i], labels ? caption : QString());
    }
    return image;
}

} // namespace

QImage topPanelWithButtons() {
    return topPanel(true);
}

QImage topPanelBlank() {
    return topPanel(false);
}

QImage oldTopPanel() {
    QImage image = panelBase();
    QPainter p(&image);
    masthead(p, "CD-ROM EDITION");
    shadowText(p, QRectF(330, 20, 450, 60), "Insert the disc and explore!",
               artFont("DejaVu Serif", 26, QFont::Bold, true), QColor(255, 230, 180));
    return image;
}

} // namespace quendra::demodisc
