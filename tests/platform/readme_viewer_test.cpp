#include "input/Rtf.h"
#include "platform/ReadmeDocument.h"
#include "platform/ReadmeViewer.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

using namespace quendra;

namespace {

// The format of the text at `position` of the document.
QTextCharFormat formatAt(const QTextDocument& document, int position) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() <= position &&
                position < fragment.position() + fragment.length())
                return fragment.charFormat();
        }
    return {};
}

TEST(ReadmeDocument, ParagraphsRunsAndSizesAt96PixelsPerInch) {
    RichText text =
        parseRtf("{\\rtf1{\\fonttbl\\f0 Courier New;}{\\colortbl;\\red200\\green10\\blue20;}"
                 "{\\b\\fs28 Title}\\par\\i\\ul\\cf1 red\\i0\\ulnone\\cf0 plain\\line next"
                 "\\par\\f0 mono}");
    QTextDocument document;
    setReadmeDocument(document, text);
    EXPECT_EQ(document.blockCount(), 3);
    // Paragraphs end in U+2029, line breaks are U+2028.
    EXPECT_EQ(document.toRawText().toStdString(), "Title\u2029redplain\u2028next\u2029mono");

    const QTextCharFormat title = formatAt(document, 0);
    EXPECT_EQ(title.font().weight(), QFont::Bold);
    EXPECT_EQ(title.font().pixelSize(), 19) << "14 points at 96 pixels per inch";
    const int red = QString("Title\n").size();
    EXPECT_TRUE(formatAt(document, red).font().italic());
    EXPECT_TRUE(formatAt(document, red).font().underline());
    EXPECT_EQ(formatAt(document, red).foreground().color(), QColor(200, 10, 20));
    const QTextCharFormat plain = formatAt(document, red + 3);
    EXPECT_FALSE(plain.font().italic());
    EXPECT_EQ(plain.font().pixelSize(), 12) << "the viewer's 9 points";
    EXPECT_EQ(plain.foreground().color(), QColor(Qt::black));
    EXPECT_EQ(formatAt(document, document.characterCount() - 2).font().family(), "Courier New");

    setReadmeDocument(document, text, 2);
    EXPECT_EQ(formatAt(document, red + 3).font().pixelSize(), 24)
        << "twice as large in a doubled window";
    setReadmeDocument(document, RichText{});
    EXPECT_TRUE(document.isEmpty()) << "an empty text clears the viewer";
}

TEST(ReadmeViewer, WhitePanelWithAReadOnlyScrollingTextControl) {
    QWidget screen;
    screen.resize(792, 573);
    ReadmeViewer viewer(&screen);
    EXPECT_FALSE(viewer.isVisible()) << "hidden until the core shows it";
    EXPECT_EQ(viewer.geometry(), QRect(437, 137, 283, 208));
    viewer.place(QPoint(10, 20), 2);
    EXPECT_EQ(viewer.geometry(), QRect(10 + 874, 20 + 274, 566, 416));

    auto* edit = viewer.findChild<QTextEdit*>("RichEdit1");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));

    std::string lines = "{\\rtf1 ";
    for (int i = 0; i < 60; ++i)
        lines += "Line " + std::to_string(i) + "\\par ";
    viewer.setText(parseRtf(lines + "}"));
    EXPECT_EQ(viewer.document().blockCount(), 60);
    screen.show();
    viewer.show();
    EXPECT_GT(edit->verticalScrollBar()->maximum(), 0) << "a long readme scrolls";
    EXPECT_EQ(edit->verticalScrollBar()->value(), 0) << "shown from its start";
}

} // namespace
