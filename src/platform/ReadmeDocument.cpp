#include "platform/ReadmeDocument.h"

#include "gfx/Fonts.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace quendra {

namespace {

// The viewer's own face: the form's font.
constexpr const char* kViewerFace = "MS Sans Serif";

QTextCharFormat charFormat(const RichTextFormat& format, int32_t defaultPointSize, int scale) {
    const int32_t halfPoints = format.halfPoints > 0 ? format.halfPoints : defaultPointSize * 2;
    TFont font;
    font.Name = format.face.empty() ? kViewerFace : format.face;
    font.Height =
        -std::max(1, int32_t(std::lround(halfPoints * TFont::PixelsPerInch / 144.0 * scale)));
    font.Style = {};
    QFont qt = qtFont(font);
    qt.setBold(format.bold);
    qt.setItalic(format.italic);
    qt.setUnderline(format.underline);

    QTextCharFormat result;
    result.setFont(qt);
    const uint32_t rgb = format.colour.value_or(0);
    result.setForeground(QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)));
    return result;
}

} // namespace

void setReadmeDocument(QTextDocument& document, const RichText& text, int scale) {
    document.clear();
    const QTextCharFormat plain = charFormat(RichTextFormat{}, text.defaultPointSize, scale);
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
            cursor.insertText(piece, charFormat(run.format, text.defaultPointSize, scale));
        }
    }
}

} // namespace quendra
