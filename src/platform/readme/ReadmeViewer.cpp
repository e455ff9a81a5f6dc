#include "platform/readme/ReadmeViewer.h"

#include "common/ScreenGeometry.h"
#include "platform/readme/ReadmeDocument.h"

#include <QTextEdit>
#include <QVBoxLayout>

namespace quendra {

ReadmeViewer::ReadmeViewer(QWidget* parent) : QWidget(parent), edit_(new QTextEdit(this)) {
    setObjectName("Panel4");
    edit_->setObjectName("RichEdit1");
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);
    edit_->setPalette(white);
    edit_->setReadOnly(true);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setLineWrapMode(QTextEdit::WidgetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_);
    place(QPoint(0, 0), 1);
    hide();
}

void ReadmeViewer::place(QPoint origin, int scale) {
    scale_ = scale;
    setGeometry(QRect(origin + QPoint(kReadmePanel.Left, kReadmePanel.Top) * scale,
                      QSize(kReadmePanel.Width, kReadmePanel.Height) * scale));
}

void ReadmeViewer::setText(const RichText& text) {
    setReadmeDocument(*edit_->document(), text, scale_);
    edit_->moveCursor(QTextCursor::Start);
}

const QTextDocument& ReadmeViewer::document() const {
    return *edit_->document();
}

} // namespace quendra
