#include "formats/Rtf.h"
#include "platform/readme/ReadmeDocument.h"
#include "platform/readme/ReadmeViewer.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

    const RichText faces =
        parseRtf(R"({\rtf1{\fonttbl\f0 Arial CE;\f1 Times New Roman CYR;\f2 Arial Greek;\f3 CE;})"
                 R"(\f0 a\f1 b\f2 c\f3 d})");
    QTextDocument named;
    setReadmeDocument(named, faces);
    EXPECT_EQ(formatAt(named, 0).font().family(), "Liberation Sans") << "Arial CE is Arial";
    EXPECT_EQ(formatAt(named, 1).font().family(), "Times New Roman");
    EXPECT_EQ(formatAt(named, 2).font().family(), "Liberation Sans");
    EXPECT_EQ(formatAt(named, 3).font().family(), "CE");

    setReadmeDocument(document, text, 2);
    EXPECT_EQ(formatAt(document, red + 3).font().pixelSize(), 24)
        << "twice as large in a doubled window";
    setReadmeDocument(document, RichText{});
    EXPECT_TRUE(document.isEmpty()) << "an empty text clears the viewer";
}

QTextBlockFormat blockFormat(const QTextDocument& document, int n) {
    return document.findBlockByNumber(n).blockFormat();
}

Qt::Alignment horizontal(const QTextBlockFormat& format) {
    return format.alignment() & Qt::AlignHorizontal_Mask;
}

using Tabs = QList<QTextOption::Tab>;

TEST(ReadmeDocument, ParagraphAlignmentIndentsSpacingAndTabsAt96PixelsPerInch) {
    const RichText text =
        parseRtf(R"({\rtf1\deftab360 \pard\qc\sb240\sa120 Centre\par\pard\qr\li720\ri360 Right\par)"
                 R"(\pard\qj Justified\par\pard\li720\fi-360 \bullet\tab Hanging\par)"
                 R"(\pard\li360\fi-360\tx360\tx1440 \bullet\tab a\tab b\par)"
                 R"(\pard\li-200\fi-300\ri-90 Kept inside})");
    QTextDocument document;
    setReadmeDocument(document, text);
    ASSERT_EQ(document.blockCount(), 6);

    EXPECT_EQ(horizontal(blockFormat(document, 0)), Qt::AlignHCenter);
    EXPECT_EQ(blockFormat(document, 0).topMargin(), 16) << "240 twips are a sixth of an inch";
    EXPECT_EQ(blockFormat(document, 0).bottomMargin(), 8);
    EXPECT_EQ(horizontal(blockFormat(document, 1)), Qt::AlignRight);
    EXPECT_EQ(blockFormat(document, 1).leftMargin(), 48);
    EXPECT_EQ(blockFormat(document, 1).rightMargin(), 24);
    EXPECT_EQ(horizontal(blockFormat(document, 2)), Qt::AlignJustify);
    EXPECT_EQ(horizontal(blockFormat(document, 3)), Qt::AlignLeft);
    EXPECT_EQ(blockFormat(document, 3).leftMargin(), 48);
    EXPECT_EQ(blockFormat(document, 3).textIndent(), -24);
    EXPECT_EQ(blockFormat(document, 3).tabPositions(),
              Tabs{QTextOption::Tab(24, QTextOption::LeftTab)})
        << "a hanging paragraph stops at its left indent";
    EXPECT_EQ(blockFormat(document, 4).tabPositions(),
              (Tabs{QTextOption::Tab(24, QTextOption::LeftTab),
                    QTextOption::Tab(96, QTextOption::LeftTab)}))
        << "its own stops, from where its first line starts";
    EXPECT_EQ(blockFormat(document, 5).leftMargin(), 0);
    EXPECT_EQ(blockFormat(document, 5).textIndent(), 0);
    EXPECT_EQ(blockFormat(document, 5).rightMargin(), 0);
    EXPECT_EQ(document.defaultTextOption().tabStopDistance(), 24);

    setReadmeDocument(document, text, 2);
    EXPECT_EQ(blockFormat(document, 1).leftMargin(), 96) << "twice as far in a doubled window";
    EXPECT_EQ(blockFormat(document, 3).tabPositions(),
              Tabs{QTextOption::Tab(48, QTextOption::LeftTab)});
}

// The x at which the text after the first tab of a block starts, and the x of
// the block's second line.
std::pair<qreal, qreal> afterTabAndSecondLine(const QTextBlock& block) {
    const QTextLayout* layout = block.layout();
    const int afterTab = block.text().indexOf('\t') + 1;
    return {layout->lineAt(0).cursorToX(afterTab), layout->lineAt(1).x()};
}

TEST(ReadmeViewer, ReadmeMadeByPandocShowsItsHeadingEmphasisListAndTable) {
    char folderName[] = "/tmp/quendra-readme-XXXXXX";
    ASSERT_NE(::mkdtemp(folderName), nullptr);
    const std::filesystem::path folder = folderName;
    std::ofstream(folder / "readme.md")
        << "# Star Courier\n\n"
           "Deliver *parcels* across a **war-torn** galaxy, na\u00efve \u0416.\n\n"
           "- a bullet item long enough to wrap in the narrow readme panel of the menu\n"
           "- second\n\n"
           "| Key | Action |\n|-----|--------|\n| F1 | Help |\n\nHave fun.\n";
    ASSERT_EQ(std::system(("pandoc -s -t rtf -o '" + (folder / "readme.rtf").string() + "' '" +
                           (folder / "readme.md").string() + "'")
                              .c_str()),
              0)
        << "pandoc is installed by scripts/install-deps";
    std::ifstream in(folder / "readme.rtf", std::ios::binary);
    const std::string rtf{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove_all(folder);

    QWidget screen;
    screen.resize(792, 573);
    ReadmeViewer viewer(&screen);
    viewer.setText(readReadmeText(rtf));
    screen.show();
    viewer.show();
    const QTextDocument& document = viewer.document();
    EXPECT_EQ(document.toPlainText().toStdString(),
              "Star Courier\nDeliver parcels across a war-torn galaxy, na\u00efve \u0416.\n"
              "\u2022\ta bullet item long enough to wrap in the narrow readme panel of the menu\n"
              "\u2022\tsecond\nKey\tAction\nF1\tHelp\n\nHave fun.");

    EXPECT_EQ(formatAt(document, 0).font().weight(), QFont::Bold);
    const int parcels = document.toPlainText().indexOf("parcels");
    EXPECT_TRUE(formatAt(document, parcels).font().italic());
    EXPECT_EQ(formatAt(document, document.toPlainText().indexOf("war-torn")).font().weight(),
              QFont::Bold);
    EXPECT_GT(blockFormat(document, 1).bottomMargin(), 0) << "pandoc's space after a paragraph";

    const QTextBlock bullet = document.findBlockByNumber(2);
    ASSERT_GE(bullet.layout()->lineCount(), 2) << "the item wraps in the 283-pixel panel";
    const auto [afterTab, secondLine] = afterTabAndSecondLine(bullet);
    EXPECT_NEAR(afterTab, secondLine, 0.5) << "the item's text lines up beside its bullet";
    EXPECT_GT(bullet.layout()->lineAt(1).x(), bullet.layout()->lineAt(0).x());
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
