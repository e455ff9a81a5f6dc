#pragma once

#include "gfx/ScreenOutput.h"
#include "gfx/ShownPicture.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace quendra {

// The screen control's face in the window: shows the visible part of the back
// buffer at the client origin, 1:1 or enlarged by a whole factor (nearest
// neighbour), and reports the pointer in client coordinates of the screen.
// A frame is painted only where it differs from the one shown, so a still
// screen costs the window nothing however often frames come.
class ScreenWidget : public QWidget, public ScreenOutput {
    Q_OBJECT
  public:
    ScreenWidget(int scale, QWidget* parent = nullptr);

    void present(const TDrawSurface& backBuffer) override;

    // The screen as last presented (792 x 573).
    const QImage& picture() const { return picture_; }
    // Whether the last frame presented changed anything on screen.
    bool lastFrameChanged() const { return lastFrameChanged_; }

    // The top-left of the picture inside the widget (centred when the widget
    // is larger, as in full screen) and its scale.
    QPoint pictureOrigin() const;
    int scale() const { return scale_; }
    // A point of the widget in client coordinates of the screen.
    QPoint toClient(const QPointF& widgetPoint) const;

    std::function<void(int x, int y)> onMouseMove;
    std::function<void(Qt::MouseButton button, int x, int y)> onMouseDown;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    int scale_;
    ShownPicture shown_;
    // Shares the pixels of shown_.
    QImage picture_;
    bool lastFrameChanged_ = false;
};

} // namespace quendra
