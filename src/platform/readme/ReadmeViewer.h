#pragma once

#include "formats/RichText.h"

#include <QWidget>

class QTextEdit;
class QTextDocument;

namespace quendra {

// The white panel `Panel4` (at kReadmePanel of the screen) with the
// read-only rich-text control `RichEdit1` and its vertical scroll bar, laid
// over the screen while the core shows it.
class ReadmeViewer : public QWidget {
    Q_OBJECT
  public:
    explicit ReadmeViewer(QWidget* parent = nullptr);

    // Places the panel on a screen picture drawn at `origin`, `scale` times enlarged.
    void place(QPoint origin, int scale);
    void setText(const RichText& text);
    const QTextDocument& document() const;

  private:
    QTextEdit* edit_;
    int scale_ = 1;
};

} // namespace quendra
