#include "gfx/Canvas.h"

#include "common/Text.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <limits>

namespace quendra {

namespace {
QString fromWindows1252(std::string_view text) {
    QString out;
    out.reserve(qsizetype(text.size()));
    for (char c : text)
        out.append(QChar(char16_t(unicodeFrom1252(static_cast<unsigned char>(c)))));
    return out;
}

QColor qtColor(TColor color) {
    const TColor rgb = resolveColor(color);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

int32_t cellHeight(const QFontMetrics& metrics) {
    return metrics.ascent() + metrics.descent();
}

int32_t clampedSum(int32_t a, int64_t b) {
    return int32_t(std::clamp<int64_t>(int64_t(a) + b, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}
} // namespace

TCanvas::TCanvas(TDrawSurface& surface) : surface_(surface) {}

TCanvas::~TCanvas() {
    release();
}

QPainter* TCanvas::painter() {
    if (!painter_ && !surface_.empty()) {
        // The image borrows the surface's own pixels: what the painter draws
        // lands in the surface with no copy.
        image_ = std::make_unique<QImage>(
            reinterpret_cast<uchar*>(surface_.pixels()), surface_.width(), surface_.height(),
            qsizetype(surface_.width()) * qsizetype(sizeof(Pixel)), QImage::Format_RGB32);
        painter_ = std::make_unique<QPainter>(image_.get());
    }
    return painter_.get();
}

void TCanvas::release() {
    if (painter_)
        painter_->end();
    painter_.reset();
    image_.reset();
}

void TCanvas::fill(const TRect& r, TColor color) {
    const int32_t left = std::max(r.left, 0), top = std::max(r.top, 0);
    const int32_t right = std::min(r.right, surface_.width());
    const int32_t bottom = std::min(r.bottom, surface_.height());
    if (right <= left || bottom <= top)
        return;
    const Pixel p = ColorMatch(color);
    for (int32_t y = top; y < bottom; ++y) {
        Pixel* row = surface_.row(y);
        std::fill(row + left, row + right, p);
    }
}

void TCanvas::frame(const TRect& r, TColor color) {
    fill({r.left, r.top, r.right, r.top + 1}, color);
    fill({r.left, r.bottom - 1, r.right, r.bottom}, color);
    fill({r.left, r.top, r.left + 1, r.bottom}, color);
    fill({r.right - 1, r.top, r.right, r.bottom}, color);
}

void TCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
    // A clear brush's colour draws nothing.
    const TColor background = Brush.Style == bsClear ? clBlack : Brush.Color();
    // Smoothed edges blend with what they are drawn over.
    surface_.draw((Description('T')
                   << x << y << text << std::string_view(Font.Name) << Font.Height << Font.Style
                   << Font.Color << Brush.Style << background << Smoothing)
                      .take(),
                  [this, x, y, text = std::string(text), font = Font, brush = Brush,
                   smoothing = Smoothing] { drawText(x, y, text, font, brush, smoothing); },
                  Smoothing == TextSmoothing::None);
}

void TCanvas::drawText(int32_t x, int32_t y, std::string_view text, const TFont& textFont,
                       const TBrush& brush, TextSmoothing smoothing) {
    if (surface_.empty() || text.empty())
        return;
    const QFont font = qtFont(textFont, smoothing);
    const QFontMetrics metrics(font);
    const QString s = fromWindows1252(text);
    // The cell's width takes laying the text out, as much again as drawing
    // it; it is needed only for a background or a cell starting left of the
    // surface, and every frame draws many texts.
    const bool needsWidth = brush.Style != bsClear || x < 0;
    const TRect cell{x, y, needsWidth ? clampedSum(x, metrics.horizontalAdvance(s)) : x,
                     clampedSum(y, cellHeight(metrics))};
    // Glyphs may overhang their cell a little (italics); a cell well off the
    // surface cannot reach it.
    const int32_t margin = cellHeight(metrics);
    if (cell.left >= clampedSum(surface_.width(), margin) ||
        cell.top >= clampedSum(surface_.height(), margin) || cell.right <= -margin ||
        cell.bottom <= -margin)
        return;
    if (brush.Style != bsClear)
        fill(cell, brush.Color());
    QPainter* p = painter();
    // The painter draws through pixels it was given earlier.
    surface_.touch();
    p->setFont(font);
    p->setPen(qtColor(textFont.Color));
    p->drawText(QPoint(x, y + metrics.ascent()), s);
}

void TCanvas::FrameRect(const TRect& r) {
    if (Brush.Style == bsClear || r.empty())
        return;
    const TColor color = Brush.Color();
    surface_.draw((Description('F') << r << color).take(), [this, r, color] { frame(r, color); },
                  true);
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Corners given the wrong way round describe the same rectangle, as the
    // window system reads them.
    const TRect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (r.empty())
        return;
    const bool filled = Brush.Style != bsClear;
    const TColor color = filled ? Brush.Color() : clBlack;
    surface_.draw((Description('Q') << r << filled << color).take(),
                  [this, r, filled, color] { drawRectangle(r, filled, color); }, true);
}

void TCanvas::drawRectangle(const TRect& r, bool filled, TColor color) {
    if (filled)
        fill(r, color);
    frame(r, clBlack);
}

int32_t TCanvas::TextWidth(std::string_view text) const {
    return QFontMetrics(qtFont(Font, Smoothing)).horizontalAdvance(fromWindows1252(text));
}

int32_t TCanvas::TextHeight(std::string_view) const {
    return cellHeight(QFontMetrics(qtFont(Font, Smoothing)));
}

} // namespace quendra
