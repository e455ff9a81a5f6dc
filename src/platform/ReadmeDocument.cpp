#include "platform/ReadmeDocument.h"

#include "common/Text.h"
#include "gfx/Fonts.h"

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
// printer turns into however many dots its resolution needs.
struct Sizing {
    bool paper;
    int scale;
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

// Twips to the document's pixels: 1440 twips an inch at 96 pixels an inch,
// times the window's scale. A printed document takes the same pixels at the
// printer's resolution, so paper keeps the readme's own lengths.
qreal pixels(int32_t twips, Sizing sizing) {
    return twips / 15.0 * sizing.scale;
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
            tabs.append(QTextOption::Tab(pixels(stop - firstLine, sizing), QTextOption::LeftTab));
    return tabs;
}

// Indents keep the text inside the viewer: nothing starts left of its edge.
QTextBlockFormat blockFormat(const RichTextParagraphFormat& paragraph, Sizing sizing) {
    const int32_t left = std::max(0, paragraph.leftIndent);
    const int32_t firstLine = std::max(0, left + paragraph.firstIndent);
    QTextBlockFormat format;
    format.setAlignment(alignment(paragraph.alignment));
    format.setLeftMargin(pixels(left, sizing));
    format.setRightMargin(pixels(std::max(0, paragraph.rightIndent), sizing));
    format.setTextIndent(pixels(firstLine - left, sizing));
    format.setTopMargin(pixels(paragraph.spaceBefore, sizing));
    format.setBottomMargin(pixels(paragraph.spaceAfter, sizing));
    format.setTabPositions(tabStops(paragraph, left, firstLine, sizing));
    return format;
}

void fill(QTextDocument& document, const RichText& text, Sizing sizing) {
    document.clear();
    const QTextCharFormat plain = charFormat(RichTextFormat{}, text.defaultPointSize, sizing);
    document.setDefaultFont(plain.font());
    QTextOption option = document.defaultTextOption();
    option.setTabStopDistance(pixels(std::max(1, text.defaultTabWidth), sizing));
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
