#pragma once

#include <QPoint>

#include <string_view>

class QWidget;

namespace quendra {

class GifImageWidget;
class TMainForm;

// The banners along the bottom of the window: the black panels Panel1 (under
// Panel5), Panel5, Panel6 and Panel7, each holding the view of its banner
// control, which fills it. A click on a view clicks its control.
class BannerStrip {
  public:
    // The panels become children of `parent`.
    BannerStrip(TMainForm& form, QWidget* parent);

    // Places the panels on a screen picture drawn at `origin`, `scale` times enlarged.
    void place(QPoint origin, int scale);

    // The view of "adbanner", "GIFImage1" or "GIFImage2"; null for any other name.
    GifImageWidget* view(std::string_view control) const;

  private:
    TMainForm& form_;
    QWidget* panel1_;
    QWidget* panel5_;
    QWidget* panel6_;
    QWidget* panel7_;
    GifImageWidget* adbanner_;
    GifImageWidget* gifImage1_;
    GifImageWidget* gifImage2_;
};

} // namespace quendra
