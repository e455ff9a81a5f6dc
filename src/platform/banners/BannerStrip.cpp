/*
 * Builds the banner area over the screen: four black panels made as children of the window, with
 * the three GIF views inside panels 5, 6 and 7 (panel 1 has no view). place moves the panels to
 * the form's control rectangles, scaled from the picture's origin, and fits each view to its
 * panel. view finds a GIF view by the form's control name.
 */
#include "platform/banners/BannerStrip.h"

#include "form/MainForm.h"
#include "platform/banners/GifImageWidget.h"

#include <QWidget>

namespace quendra {

namespace {

QWidget* blackPanel(QWidget* parent) {
    // The parent owns the panel through Qt's parent-child ownership.
    auto* panel = new QWidget(parent);
    QPalette black = panel->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel->setPalette(black);
    panel->setAutoFillBackground(true);
    return panel;
}

void placePanel(QWidget* panel, const MainFormControls::BannerPanel& at, QPoint origin, int scale) {
    // The rectangle is in form coordinates: Left 10, Top 20 at scale 2 from origin (100, 50) lands
    // at (120, 90).
    panel->setGeometry(
        QRect(origin + QPoint(at.Left, at.Top) * scale, QSize(at.Width, at.Height) * scale));
}

void placeView(GifImageWidget* view, int scale) {
    // The view fills its panel, so the panel must already be placed.
    view->setGeometry(view->parentWidget()->rect());
    view->setScale(scale);
}

} // namespace

BannerStrip::BannerStrip(TMainForm& form, QWidget* parent)
    : form_(form), panel1_(blackPanel(parent)), panel5_(blackPanel(parent)),
      panel6_(blackPanel(parent)), panel7_(blackPanel(parent)),
      adbanner_(new GifImageWidget(form.adbanner, panel5_)),
      gifImage1_(new GifImageWidget(form.GIFImage1, panel6_)),
      gifImage2_(new GifImageWidget(form.GIFImage2, panel7_)) {
    adbanner_->setObjectName("adbanner");
    gifImage1_->setObjectName("GIFImage1");
    gifImage2_->setObjectName("GIFImage2");
    // A first layout at origin (0, 0) and scale 1, until the window places the strip for real.
    place(QPoint(0, 0), 1);
}

void BannerStrip::place(QPoint origin, int scale) {
    const MainFormControls& c = form_.controls;
    placePanel(panel1_, c.Panel1, origin, scale);
    placePanel(panel5_, c.Panel5, origin, scale);
    placePanel(panel6_, c.Panel6, origin, scale);
    placePanel(panel7_, c.Panel7, origin, scale);
    // Views come after the panels because each one takes its panel's new rectangle.
    for (GifImageWidget* view : {adbanner_, gifImage1_, gifImage2_})
        placeView(view, scale);
}

GifImageWidget* BannerStrip::view(std::string_view control) const {
    // The names match the object names set in the constructor; any other name answers nullptr.
    if (control == "adbanner")
        return adbanner_;
    if (control == "GIFImage1")
        return gifImage1_;
    if (control == "GIFImage2")
        return gifImage2_;
    return nullptr;
}

} // namespace quendra
