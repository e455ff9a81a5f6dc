#pragma once

#include "gif/GifImage.h"

#include <QImage>
#include <QWidget>

namespace quendra {

// Shows a TGIFImage on its parent: the composite through its mask, so that
// transparent pixels show what lies behind (the banners' black panels), or
// opaque; Opaque paints the control's Color first. Frame changes repaint only
// the picture rectangles, at once, from the backing store, so they do not
// flicker. A press and release inside the widget clicks the control.
class GifImageWidget : public QWidget {
    Q_OBJECT

  public:
    // `control` must outlive the widget; the widget becomes its view.
    explicit GifImageWidget(TGIFImage& control, QWidget* parent = nullptr);
    ~GifImageWidget() override;

    TGIFImage& control() { return control_; }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void repaintRequested(GifRepaint kind);
    QRegion pictureRegion() const;
    // The composite as Qt draws it; shares the composite's pixels when opaque.
    QImage compositeImage() const;

    TGIFImage& control_;
    bool pressed_ = false;
};

} // namespace quendra
