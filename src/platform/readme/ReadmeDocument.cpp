#include "platform/readme/ReadmeDocument.h"

#include "common/Text.h"
#include "gfx/Fonts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace quendra {

namespace {

// The viewer's own face: the form's font.
constexpr const char* kViewerFace = "MS Sans Serif";

// On screen, sizes are pixels at the program's fixed 96 per inch times the
// window's scale; on paper they are the readme's own points, which the
// printer turns into however many dots its resolution needs. Indents are
// in the dots of the device that lays the document out (those screen
// pixels, or the printer's dots); tab stops and the space above and below a
// paragraph Qt scales to a printer itself, from the screen's resolution.
struct Sizing {
    bool paper;
    int scale;
    qreal dotsPerInch;
    qreal scaledDotsPerInch;
};

// Word processors of the time named a face together with its character set
// ("Arial CE", "Times New Roman CYR"), and Windows found the face itself
// under such a name; fontconfig knows only the face.
std::string faceWithoutCharacterSet(std::string face) {
    for (std::string_view set : {" CE", " CYR", " Greek", " Tur", " Baltic"}) {
        const size_t cut = face.size() - std::min(face.size(), set.size());
        if (cut > 0 && sameText(std::string_view(face).substr(cut), set)) {
            face.resize(cut);
            break;
        }
    }
    return face;
}

QTextCharFormat charFormat(const RichTextFormat& format, int32_t defaultPointSize, Sizing sizing) {
    const int32_t halfPoints = format.halfPoints > 0 ? format.halfPoints : defaultPointSize * 2;
    TFont font;
    font.Name = format.face.empty() ? kViewerFace : faceWithoutCharacterSet(format.face);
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

// 1440 twips an inch.
qreal dots(int32_t twips, Sizing sizing) {
    return twips * sizing.dotsPerInch / 1440.0;
}
qreal scaledDots(int32_t twips, Sizing sizing) {
    return twips * sizing.scaledDotsPerInch / 1440.0;
}

Qt::Alignment alignment(RichTextAlignment value) {
    switch (value) {
    case RichTextAlignment::Centre:
        return Qt::AlignHCenter;
    case RichTextAlignment::Right:
        return Qt::AlignRight;
    case RichTextAlignment::Justify:
        return Qt::AlignJustify;
    case RichTextAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Tab stops count from the left margin, Qt's from where the line starts:
// they are placed for the first line, where tabs are used. A paragraph that
// hangs its first line (a bullet, a number) also stops at its left indent,
// unless a stop of its own comes first, so the text after the bullet's tab
// lines up with the lines below it.
QList<QTextOption::Tab> tabStops(const RichTextParagraphFormat& paragraph, int32_t left,
                                 int32_t firstLine, Sizing sizing) {
    std::vector<int32_t> stops = paragraph.tabStops;
    const bool ownStopFirst =
        std::ranges::any_of(stops, [&](int32_t stop) { return stop > firstLine && stop <= left; });
    if (firstLine < left && !ownStopFirst)
        stops.insert(std::ranges::lower_bound(stops, left), left);
    QList<QTextOption::Tab> tabs;
    for (int32_t stop : stops)
        if (stop > firstLine)
            tabs.append(
                QTextOption::Tab(scaledDots(stop - firstLine, sizing), QTextOption::LeftTab));
    return tabs;
}

// Indents keep the text inside the viewer: nothing starts left of its edge.
QTextBlockFormat blockFormat(const RichTextParagraphFormat& paragraph, Sizing sizing) {
    const int32_t left = std::max(0, paragraph.leftIndent);
    const int32_t firstLine = std::max(0, left + paragraph.firstIndent);
    QTextBlockFormat format;
    format.setAlignment(alignment(paragraph.alignment));
    format.setLeftMargin(dots(left, sizing));
    format.setRightMargin(dots(std::max(0, paragraph.rightIndent), sizing));
    format.setTextIndent(dots(firstLine - left, sizing));
    format.setTopMargin(scaledDots(paragraph.spaceBefore, sizing));
    format.setBottomMargin(scaledDots(paragraph.spaceAfter, sizing));
    format.setTabPositions(tabStops(paragraph, left, firstLine, sizing));
    return format;
}

void fill(QTextDocument& document, const RichText& text, Sizing sizing) {
    document.clear();
    const QTextCharFormat plain = charFormat(RichTextFormat{}, text.defaultPointSize, sizing);
    document.setDefaultFont(plain.font());
    QTextOption option = document.defaultTextOption();
    option.setTabStopDistance(scaledDots(std::max(1, text.defaultTabWidth), sizing));
    document.setDefaultTextOption(option);
    QTextCursor cursor(&document);
    cursor.setBlockCharFormat(plain);
    bool first = true;
    for (const RichTextParagraph& paragraph : text.paragraphs) {
        if (first)
            cursor.setBlockFormat(blockFormat(paragraph.format, sizing));
        else
            cursor.insertBlock(blockFormat(paragraph.format, sizing), plain);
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
    const qreal dotsPerInch = TFont::PixelsPerInch * scale;
    fill(document, text, Sizing{false, scale, dotsPerInch, dotsPerInch});
}

void setPrintedReadmeDocument(QTextDocument& document, const RichText& text, int dotsPerInch) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal screenDotsPerInch = screen ? screen->logicalDotsPerInchY() : TFont::PixelsPerInch;
    fill(document, text, Sizing{true, 1, qreal(dotsPerInch), screenDotsPerInch});
    // A word longer than the line (an address, a path) breaks rather than
    // running off the paper's edge.
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
}

} // namespace quendra
