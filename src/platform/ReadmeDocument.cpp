#include "platform/ReadmeDocument.h"

#include "gfx/Fonts.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace quendra {

namespace {

// The viewer's own face: the form's font.
constexpr const char* kViewerFace = "MS Sans Serif";

// On screen, sizes are pixels at the program's fixed 96 per inch times the
// window's scale; on paper they are the readme's own points, which the
// printer turns into however many dots its resolution needs.
struct Sizing {
    bool paper;
    int scale;
};

QTextCharFormat charFormat(const RichTextFormat& format, int32_t defaultPointSize, Sizing sizing) {
    const int32_t halfPoints = format.halfPoints > 0 ? format.halfPoints : defaultPointSize * 2;
    TFont font;
    font.Name = format.face.empty() ? kViewerFace : format.face;
    font.Height = -std::max(
        1, int32_t(std::lround(halfPoints * TFont::PixelsPerInch / 144.0 * sizing.scale)));
    font.Style = {};
    QFont qt = qtFont(font);
    if (sizing.paper)
        qt.setPointSizeF(halfPoints / 2.0);
    qt.setBold(format.bold);
    qt.setItalic(format.italic);
    qt.setUnderline(format.underline);

    QTextCharFormat result;
    result.setFont(qt);
    const uint32_t rgb = format.colour.value_or(0);
    result.setForeground(QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)));
    return result;
}

void fill(QTextDocument& document, const RichText& text, Sizing sizing) {
    document.clear();
    const QTextCharFormat plain = charFormat(RichTextFormat{}, text.defaultPointSize, sizing);
    document.setDefaultFont(plain.font());
    QTextCursor cursor(&document);
    cursor.setBlockCharFormat(plain);
    bool first = true;
    for (const RichTextParagraph& paragraph : text.paragraphs) {
        if (!first)
            cursor.insertBlock(QTextBlockFormat(), plain);
        first = false;
        for (const RichTextRun& run : paragraph.runs) {
            QString piece = QString::fromStdString(run.text);
            piece.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(piece, charFormat(run.format, text.defaultPointSize, sizing));
        }
    }
}

} // namespace

void setReadmeDocument(QTextDocument& document, const RichText& text, int scale) {
    fill(document, text, Sizing{false, scale});
}

void setPrintedReadmeDocument(QTextDocument& document, const RichText& text) {
    fill(document, text, Sizing{true, 1});
    // A word longer than the line (an address, a path) breaks rather than
    // running off the paper's edge.
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
}

} // namespace quendra
