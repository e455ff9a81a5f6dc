#pragma once

#include <QWidget>

namespace quendra {

// The black "Loading..." panel over the client area until the first frame.
class CurtainsWidget : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quendra
