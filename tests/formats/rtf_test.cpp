/*
 * Checks the reader that turns readme files into rich text. parseRtf builds paragraphs of runs,
 * each run carrying text plus bold, italic, underline, size in half-points, an optional colour and
 * a face. Paragraphs also carry alignment, indents, spacing and tab stops. readReadmeText sends
 * RTF to that parser and any other text to parsePlainText. The cases cover escapes and Unicode
 * fallbacks, skipped destinations, hidden text and field results, code pages taken from a font or
 * the document, table rows, input that is cut short or nested too deeply, and sample documents,
 * one produced on the fly by the pandoc command.
 */
#include "common/DiscFiles.h"
#include "formats/Rtf.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace quendra;

namespace {

// Reads a file from the folder named by QUENDRA_TESTDATA and parses it as a readme.
RichText readFixture(const char* name) {
    return readReadmeText(readFileBytes(std::string(QUENDRA_TESTDATA) + "/" + name, name));
}

// The text of a document made of one paragraph, without its paragraph end.
std::string bodyText(const std::string& rtf) {
    std::string text = parseRtf(rtf).plainText();
    // plainText ends each paragraph with a newline. Dropping that last character leaves the body,
    // and an empty result stays empty.
    if (!text.empty())
        text.pop_back();
    return text;
}

// Arguments follow RichTextFormat's field order, so each expected run can be written on one line.
RichTextFormat format(bool bold, bool italic, bool underline, int32_t halfPoints,
                      std::optional<uint32_t> colour, std::string face) {
    return RichTextFormat{bold, italic, underline, halfPoints, colour, std::move(face)};
}

TEST(Rtf, DemoReadmeRendersStylesEscapesAndUnicode) {
    RichText doc = readFixture("demo_readme.rtf");
    ASSERT_EQ(doc.paragraphs.size(), 6u) << doc.plainText();

    using Runs = std::vector<RichTextRun>;
    EXPECT_EQ(doc.paragraphs[0].runs,
              (Runs{{"STAR COURIER", format(true, false, false, 28, {}, "Arial")}}));
    // A blank line keeps its own paragraph, with no runs.
    EXPECT_TRUE(doc.paragraphs[1].runs.empty());
    EXPECT_EQ(doc.paragraphs[2].runs,
              (Runs{{"Deliver parcels across a war-torn galaxy",
                     format(false, true, false, 20, {}, "Arial")},
                    {". Press ", format(false, false, false, 20, {}, "Arial")},
                    {"F1", format(false, false, true, 20, {}, "Arial")},
                    {" for help.", format(false, false, false, 20, {}, "Arial")}}));
    // A run ends whenever the colour changes. The tab and the line break stay inside the third run
    // rather than splitting the paragraph.
    EXPECT_EQ(doc.paragraphs[3].runs,
              (Runs{{"Caf\u00e9 ", format(false, false, false, 20, 0xFF0000u, "Arial")},
                    {"na\u00efve \u20ac 10", format(false, false, false, 20, 0x000080u, "Arial")},
                    {"\tend\nsecond line", format(false, false, false, 20, {}, "Arial")}}));
    EXPECT_EQ(doc.paragraphs[4].runs, (Runs{{"C:\\COURIER\\SETUP.EXE {copy}",
                                             format(false, false, false, 20, {}, "Courier New")}}));
    EXPECT_EQ(doc.paragraphs[5].runs,
              (Runs{{"Visit us", format(false, false, false, 20, {}, "Courier New")}}))
        << "a field shows its result, not its instruction";
    // Text from the header and from the document's metadata must not leak into the plain text.
    EXPECT_EQ(doc.plainText().find("header"), std::string::npos);
    EXPECT_EQ(doc.plainText().find("Msftedit"), std::string::npos);
    EXPECT_EQ(doc.defaultPointSize, 9);
}

TEST(Rtf, ControlSymbolsAndSkippedText) {
    struct Case {
        const char* body;
        const char* text;
    } cases[] = {
        {R"(\'e9\'80\'4)", "\u00e9\u20ac"},
        {R"(a\~b\-c\_d)", "a\u00a0bc\u2011d"},
        {R"(\emdash\lquote x\rquote\bullet)", "\u2014\u2018x\u2019\u2022"},
        {R"(\uc0\u8364 x)", "\u20acx"},
        {R"(\uc2\u8364 ab c)", "\u20ac c"},
        {R"({\uc3\u8364 a}b)", "\u20acb"},
        {R"(\u8364\'80x)", "\u20acx"},
        {R"(\u-10179?\u-8704?)", "\U0001F600"},
        {R"(\u-10179?A)", "\uFFFDA"},
        {R"(\bin4 {}}}x)", "x"},
        {R"({\*\unknowndest hidden}shown)", "shown"},
        {R"({\pict\wmetafile8 0102ff}after)", "after"},
        {R"({\stylesheet{\s0 Normal;}}{\info{\author A}}text)", "text"},
        {"a\\\r\nb", "a\nb"},
        {R"(x}after the document)", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bodyText(std::string("{\\rtf1 ") + c.body + "}"), c.text) << c.body;
}

TEST(Rtf, TablesAndFormatResets) {
    RichText doc =
        parseRtf(R"({\rtf1{\fonttbl\f0 Arial;\f1 Times New Roman ;})"
                 R"({\colortbl;\red300\green0\blue7;}\f1\b\cf1\fs30 A\plain B\cf9 C\f7\b0 D})");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    // \red300 clamps to 255, giving 0xFF0007. After \plain, \cf9 and \f7 name entries that do not
    // exist, and \b0 keeps bold off, so B, C and D merge into one default run.
    EXPECT_EQ(doc.paragraphs[0].runs,
              (std::vector<RichTextRun>{
                  {"A", format(true, false, false, 30, 0xFF0007u, "Times New Roman")},
                  {"BCD", RichTextFormat{}}}))
        << "\\plain resets every style; unknown colour and font indexes take the defaults";
}

TEST(Rtf, MalformedInputIsReadAsFarAsItGoes) {
    // 100000 levels are deeper than the reader tracks, so the nested x is lost and only " tail"
    // remains. 200 levels still keep their text.
    const std::string deep = std::string(100000, '{') + "x" + std::string(100000, '}');
    struct Case {
        std::string input;
        std::string text;
    } cases[] = {
        {"{\\rtf1 " + deep + " tail}", " tail\n"},
        {"{\\rtf1 " + std::string(200, '{') + "kept" + std::string(200, '}') + "}", "kept\n"},
        {"{\\rtf1 unclosed {\\b bold", "unclosed bold\n"},
        {"{\\rtf1 a\\", "a\n"},
        {"{\\rtf1 a\\'", "a\n"},
        {"{\\rtf1 a\\u", "a\n"},
        {"{\\rtf1 \\fs99999999999999 big\\cf-5 x\\uc999999\\u65 bcd}", "bigxA\n"},
        {"{\\rtf1 \\bin999999999 lost}", ""},
        {"}}}{\\rtf1 a}", "a\n"},
        {"{\\rtf1 \\" + std::string(1000, 'a') + " b}", "b\n"},
        {std::string("{\\rtf1 \0\x01z}", 11), "z\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseRtf(c.input).plainText(), c.text) << c.input.substr(0, 60);
}

// A leading blank means the text does not start with {\rtf1, so it is read as plain text. CR LF
// and a lone CR each end a paragraph, so "\r\r\n" leaves the empty paragraph 3. 0xE9 reads as é,
// and plain runs take the default format.
TEST(Rtf, TextThatIsNotRichTextIsReadAsPlainText) {
    RichText doc = readReadmeText(" {\\rtf1 leading blank\r\nLine\ttwo\n\xe9t\xe9\r\r\nlast");
    EXPECT_EQ(doc.plainText(), " {\\rtf1 leading blank\nLine\ttwo\n\u00e9t\u00e9\n\nlast\n");
    ASSERT_EQ(doc.paragraphs.size(), 5u);
    EXPECT_TRUE(doc.paragraphs[3].runs.empty());
    EXPECT_EQ(doc.paragraphs[1].runs[0].format, RichTextFormat{});
    EXPECT_TRUE(readReadmeText("").empty());
    EXPECT_EQ(readReadmeText("{\\rtf1 rich}").plainText(), "rich\n");
}

} // namespace

namespace {

struct TextCase {
    std::string input;
    std::string text;
};

// The paragraph whose text is `text`, or null.
const RichTextParagraph* findParagraph(const RichText& doc, std::string_view text) {
    for (const RichTextParagraph& paragraph : doc.paragraphs) {
        std::string whole;
        for (const RichTextRun& run : paragraph.runs)
            whole += run.text;
        if (whole == text)
            return &paragraph;
    }
    return nullptr;
}

// The run of the paragraph that holds `text`, or null.
const RichTextRun* findRun(const RichTextParagraph& paragraph, std::string_view text) {
    for (const RichTextRun& run : paragraph.runs)
        if (run.text.find(text) != std::string::npos)
            return &run;
    return nullptr;
}

// Splits plainText at each newline. Anything after the last newline is not returned.
std::vector<std::string> lines(const RichText& doc) {
    std::vector<std::string> result;
    const std::string text = doc.plainText();
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

using Lines = std::vector<std::string>;
using Alignment = RichTextAlignment;
using ParagraphFormat = RichTextParagraphFormat;

} // namespace

TEST(Rtf, BytesReadInTheCodePageOfTheirFontOrOfTheDocument) {
    const TextCase cases[] = {
        {R"({\rtf1\ansi\ansicpg1250 Za\'bf\'f3\'b3\'e6 g\'ea\'9cl\'b9 ja\'9f\'f1})",
         "Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144"},
        {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})",
         "\u041f\u0440\u0438\u0432\u0435\u0442"},
        {R"({\rtf1\mac Caf\'8e})", "Caf\u00e9"},
        {R"({\rtf1\pc \'da\'c4\'bf})", "\u250c\u2500\u2510"},
        {R"({\rtf1\pca \'82t\'82})", "\u00e9t\u00e9"},
        {R"({\rtf1\ansi caf\'e9 \'80})", "caf\u00e9 \u20ac"},
        {R"({\rtf1\ansi\ansicpg1252 \'81x})", "\uFFFDx"},
        // Code pages iconv does not know read as Windows-1252.
        {R"({\rtf1\ansi\ansicpg9{\fonttbl{\f0\cpg7 A;}}caf\'e9 \f0\'e9})", "caf\u00e9 \u00e9"},
        // A font's character set comes before the document's code page; an
        // ANSI font takes the document's.
        {R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 Arial CYR;})"
         R"({\f2\fcharset161 Arial Greek;}{\f3\fcharset162 Arial TUR;}{\f4\fcharset186 Arial )"
         R"(Baltic;}{\f5\fcharset77 Geneva;}}\f0\'b9 \f1\'cf\'f0 \f2\'e1 \f3\'fd \f4\'e0 \f5\'8e})",
         "\u0105 \u041f\u0440 \u03b1 \u0131 \u0105 \u00e9"},
        {R"({\rtf1\ansi\deff1{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}}\'b9{\f0\'b9}})",
         "\u0105\u00b9"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset0\cpg1251 Arial;}}\f0\'e0})", "\u0430"},
        // Two-byte code pages: a pair decodes as one character, and its
        // second byte may stand as a plain character.
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 MS Gothic;}}\f0\'83e\'83X\'83g \'95\\})",
         "\u30c6\u30b9\u30c8 \u8868"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset134 SimSun;}}\f0\'c4\'e3\'ba\'c3})", "\u4f60\u597d"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset136 MingLiU;}}\f0\'a4\'a4\'a4\'e5})", "\u4e2d\u6587"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset129 Gulim;}}\f0\'c7\'d1})", "\ud55c"},
        // A pair cut by a group or a paragraph is no character, and never
        // takes what follows with it.
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 MS Gothic;}}\f0{\'83}x\'83\par y})",
         "\uFFFDx\uFFFD\ny"},
    };
    // With the document at 1250, \f1 (charset 204) reads Cyrillic, \f2 (161) Greek, \f3 (162)
    // Turkish, \f4 (186) Baltic and \f5 (77) Mac, while \f0 (charset 0) takes the document's page,
    // giving ą. Under \deff1, charset 238 gives ą, but an explicit \f0 falls back to the \ansi
    // default and gives ¹. \cpg1251 beats charset 0. In the pair \'95\\, the escaped backslash is
    // the second byte of 表.
    for (const TextCase& c : cases)
        EXPECT_EQ(bodyText(c.input), c.text) << c.input;

    // The face name's bytes are decoded with its own font's charset 204, not the document's.
    const RichText named = parseRtf(
        R"({\rtf1\ansi{\fonttbl{\f0\fcharset204 \'c0\'f0\'e8\'e0\'eb;}{\f1\fcharset0 Arial;}}\f0 x})");
    ASSERT_EQ(named.paragraphs.size(), 1u);
    EXPECT_EQ(named.paragraphs[0].runs[0].format.face, "\u0410\u0440\u0438\u0430\u043b")
        << "a face name is in its own font's code page";
}

TEST(Rtf, PlainTextIsUtf8DosOrWindowsText) {
    const TextCase cases[] = {
        {"Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87", "Za\u017c\u00f3\u0142\u0107\n"},
        {"\xEF\xBB\xBFUTF-8 \xe2\x82\xac", "UTF-8 \u20ac\n"},
        {"\xDA\xC4\xC4\xBF\r\n\xB3 A \xB3\r\n\xC0\xC4\xC4\xD9",
         "\u250c\u2500\u2500\u2510\n\u2502 A \u2502\n\u2514\u2500\u2500\u2518\n"},
        {"\xC9\xCD\xBB caf\x82", "\u2554\u2550\u2557 caf\u00e9\n"},
        {"caf\xe9 \x80 5", "caf\u00e9 \u20ac 5\n"},
        {"\xC4rger \xDC"
         "ber \xD6l, GR\xDC\xDF"
         "E",
         "\u00c4rger \u00dcber \u00d6l, GR\u00dc\u00dfE\n"},
        {"\xc3\x28 not UTF-8", "\u00c3( not UTF-8\n"},
    };
    // Valid UTF-8 is kept as UTF-8, minus its byte order mark. By the expected results,
    // box-drawing bytes read as the DOS code page (0xDA 0xC4 0xBF give ┌─┐, and 0x82 gives é), and
    // other bytes as Windows-1252 (0xE9 é, 0x80 €). A broken UTF-8 sequence such as 0xC3 0x28
    // falls back to Windows-1252.
    for (const TextCase& c : cases)
        EXPECT_EQ(parsePlainText(c.input).plainText(), c.text) << c.input;

    EXPECT_EQ(parsePlainText("\xDA\xC4\xBF").paragraphs[0].runs[0].format.face, "Courier New")
        << "DOS boxes close only in a fixed-pitch face";
    EXPECT_EQ(parsePlainText("caf\xe9").paragraphs[0].runs[0].format, RichTextFormat{});
    EXPECT_EQ(parsePlainText("caf\xc3\xa9").paragraphs[0].runs[0].format, RichTextFormat{});
}

TEST(Rtf, ParagraphAlignmentIndentsSpacingAndTabStops) {
    const RichText doc = parseRtf(R"({\rtf1\deftab360 \pard\qc\sb240\sa120 Title\par)"
                                  R"(\pard\qr\li720\ri360 Right\par)"
                                  R"(\qj\fi-360\tx1440\tx720\tx1440 Both\par)"
                                  R"({\pard\ql\li400 In a group\par}After the group\par)"
                                  R"(\pard Plain\sa100\par)"
                                  R"(\pard\li-50000\sb-5 Kept in range})");
    // \pard resets the paragraph format, while format set without it carries on. "Both" keeps
    // 720/360 from "Right", adds \qj and first indent -360, and has its tab stops sorted and
    // deduplicated to 720, 1440. A group's paragraph format ends with the group, so "After the
    // group" returns to that of "Both". \sa100 before \par still applies to "Plain". \li-50000
    // clamps to -22 inches in twips, and \sb-5 to 0.
    const ParagraphFormat expected[] = {
        {Alignment::Centre, 0, 0, 0, 240, 120, {}},
        {Alignment::Right, 720, 360, 0, 0, 0, {}},
        {Alignment::Justify, 720, 360, -360, 0, 0, {720, 1440}},
        {Alignment::Left, 400, 0, 0, 0, 0, {}},
        {Alignment::Justify, 720, 360, -360, 0, 0, {720, 1440}},
        {Alignment::Left, 0, 0, 0, 0, 100, {}},
        {Alignment::Left, -22 * 1440, 0, 0, 0, 0, {}},
    };
    ASSERT_EQ(doc.paragraphs.size(), std::size(expected)) << doc.plainText();
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(doc.paragraphs[i].format, expected[i]) << doc.paragraphs[i].runs[0].text;
    EXPECT_EQ(doc.defaultTabWidth, 360);
    // Without \deftab the tab width is 720 twips.
    EXPECT_EQ(parseRtf("{\\rtf1 x}").defaultTabWidth, 720) << "half an inch unless set";
}

TEST(Rtf, HiddenTextAndFieldResults) {
    const TextCase cases[] = {
        {R"({\v hidden}shown)", "shown"},
        {R"(a\v  secret\v0 b)", "ab"},
        {R"(\v x\plain y)", "y"},
        {R"(\v \u8364? \'e9{\b\tab}\v0 z)", "z"},
        {R"(Visit {\*\field{\*\fldinst HYPERLINK "x"}{\fldrslt our site}} for more.)",
         "Visit our site for more."},
        {R"(Visit {\*\abilink {\field{\*\fldinst HYPERLINK "x"}{\fldrslt {\ul our site}}}} now.)",
         "Visit our site now."},
        {R"({\*\fldrslt starred result})", "starred result"},
        {R"({\field{\*\fldinst {\field{\*\fldinst PAGE}{\fldrslt 3}}}{\fldrslt shown}})", "shown"},
        {R"({\header {\fldrslt never}}{\*\unknown text}x)", "x"},
        {R"({\field{\*\fldinst HYPERLINK "x"}{\fldrslt {\v hidden }link}})", "link"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(bodyText(std::string("{\\rtf1 ") + c.input + "}"), c.text) << c.input;
}

TEST(Rtf, TableRowsAreOneLineWithTheirCellsATabApart) {
    const RichText doc = parseRtf(
        R"({\rtf1 Before\par\trowd\cellx2000\cellx4000\cellx6000\pard\intbl A\cell\cell C\cell)"
        R"(\pard\intbl\row\trowd\cellx2000\cellx4000\pard\intbl one\par two\cell 2\cell)"
        R"(\pard\intbl\row\pard After\par})");
    // \cell becomes a tab and \row ends the line. An empty cell leaves two tabs in a row, and a
    // \par inside a cell becomes a space, so each row stays one line.
    EXPECT_EQ(lines(doc), (Lines{"Before", "A\t\tC", "one two\t2", "After"}));
}

TEST(Rtf, WordProcessorReadmes) {
    const RichText word = readFixture("word97_polish.rtf");
    EXPECT_EQ(lines(word),
              (Lines{"Gwiezdny Kurier",
                     "Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144 \u2013 to "
                     "pierwsze zdanie ka\u017cdej instrukcji.",
                     "\u00b7\tWindows 95 lub nowszy", "\u00b7\t16 MB pami\u0119ci", "Redakcja",
                     "Plik\tRozmiar", "SETUP.EXE\t1,2 MB", "Strona: www.example.invalid"}));
    // The detailed checks run only when the paragraph count is right, so a wrong split is reported
    // once by the lines comparison above instead of through bad indexes.
    if (word.paragraphs.size() == 8) {
        EXPECT_EQ(word.paragraphs[0].format,
                  (ParagraphFormat{Alignment::Centre, 0, 0, 0, 240, 120, {}}));
        EXPECT_EQ(word.paragraphs[0].runs[0].format,
                  format(true, false, false, 32, {}, "Arial CE"));
        EXPECT_EQ(word.paragraphs[1].format,
                  (ParagraphFormat{Alignment::Justify, 0, 0, 284, 0, 0, {}}));
        EXPECT_EQ(word.paragraphs[2].format,
                  (ParagraphFormat{Alignment::Left, 720, 0, -360, 0, 0, {}}));
        EXPECT_EQ(word.paragraphs[4].format,
                  (ParagraphFormat{Alignment::Right, 0, 567, 0, 0, 0, {}}));
        EXPECT_TRUE(word.paragraphs[4].runs[0].format.italic);
        const RichTextRun* link = findRun(word.paragraphs[7], "www");
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->format, format(false, false, true, 20, 0x0000FFu, "Times New Roman CE"));
    }
    // The fixture sets its own default tab width rather than keeping the 720 default.
    EXPECT_EQ(word.defaultTabWidth, 708);

    const RichText wordpad = readFixture("wordpad_russian.rtf");
    EXPECT_EQ(
        lines(wordpad),
        (Lines{"\u041f\u0440\u0438\u0432\u0435\u0442!",
               "\u042d\u0442\u043e \u0444\u0430\u0439\u043b README.",
               "SETUP.EXE /S \u2014 \u0443\u0441\u0442\u0430\u043d\u043e\u0432\u043a\u0430"}));
    if (wordpad.paragraphs.size() == 3) {
        EXPECT_EQ(wordpad.paragraphs[0].format.alignment, Alignment::Centre);
        EXPECT_EQ(wordpad.paragraphs[0].runs[0].format,
                  format(true, false, false, 24, {}, "Arial CYR"));
        EXPECT_EQ(wordpad.paragraphs[1].format,
                  (ParagraphFormat{Alignment::Left, 360, 360, 0, 0, 200, {}}));
    }

    const RichText abiword = readFixture("abiword_links.rtf");
    EXPECT_EQ(lines(abiword), (Lines{"Visit our site for more.",
                                     "Or mail help@example.invalid today.", "Page 1 of 1"}));
    // Checked only if the paragraph exists, since a missing one already fails the lines comparison
    // above.
    if (const RichTextParagraph* visit = findParagraph(abiword, "Visit our site for more.")) {
        ASSERT_NE(findRun(*visit, "our site"), nullptr);
        EXPECT_TRUE(findRun(*visit, "our site")->format.underline);
    }
}

namespace {

// Runs a command through the shell; its exit status.
int shell(const std::string& command) {
    // Output is discarded. The value is std::system's raw status, which is 0 when the command
    // succeeds.
    return std::system((command + " >/dev/null 2>&1").c_str());
}

} // namespace

TEST(Rtf, ReadmeMadeByPandoc) {
    // mkdtemp replaces the XXXXXX in place and creates the folder, so the name must live in a
    // writable array.
    char folderName[] = "/tmp/quendra-rtf-XXXXXX";
    ASSERT_NE(::mkdtemp(folderName), nullptr);
    const std::filesystem::path folder = folderName;
    std::ofstream(folder / "readme.md") << "# Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105\n\n"
                                           "Some *emphasis* and **strong** text, "
                                           "\u041f\u0440\u0438\u0432\u0435\u0442, caf\u00e9 "
                                           "\U0001F600.\n\n"
                                           "- first item\n"
                                           "- second item\n\n"
                                           "| Name | Value |\n"
                                           "|------|-------|\n"
                                           "| \u00c4hre | 10 |\n"
                                           "| \u03a9mega | 20 |\n\n"
                                           "Visit [our site](http://example.invalid) for more.\n";
    ASSERT_EQ(shell("pandoc -s -t rtf -o '" + (folder / "readme.rtf").string() + "' '" +
                    (folder / "readme.md").string() + "'"),
              0)
        << "pandoc is installed by scripts/install-deps";
    const RichText doc =
        readReadmeText(readFileBytes((folder / "readme.rtf").string(), "readme.rtf"));
    // The temporary folder is removed right after reading, before the checks below.
    std::filesystem::remove_all(folder);

    const RichTextParagraph* heading =
        findParagraph(doc, "Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105");
    ASSERT_NE(heading, nullptr) << doc.plainText();
    EXPECT_TRUE(heading->runs[0].format.bold);
    // A heading larger than 24 half-points shows the heading's size was carried through.
    EXPECT_GT(heading->runs[0].format.halfPoints, 24);

    const RichTextParagraph* body = findParagraph(
        doc, "Some emphasis and strong text, \u041f\u0440\u0438\u0432\u0435\u0442, caf\u00e9 "
             "\U0001F600.");
    ASSERT_NE(body, nullptr) << doc.plainText();
    ASSERT_NE(findRun(*body, "emphasis"), nullptr);
    EXPECT_TRUE(findRun(*body, "emphasis")->format.italic);
    EXPECT_FALSE(findRun(*body, "emphasis")->format.bold);
    EXPECT_TRUE(findRun(*body, "strong")->format.bold);

    // List items come back as a bullet, a tab and the text, with a hanging indent whose first-line
    // indent cancels the left indent.
    for (const char* item : {"\u2022\tfirst item", "\u2022\tsecond item"}) {
        const RichTextParagraph* bullet = findParagraph(doc, item);
        ASSERT_NE(bullet, nullptr) << doc.plainText();
        EXPECT_GT(bullet->format.leftIndent, 0);
        EXPECT_EQ(bullet->format.firstIndent, -bullet->format.leftIndent) << "a hanging bullet";
    }

    // Table rows arrive as paragraphs with their cells a tab apart.
    EXPECT_NE(findParagraph(doc, "Name\tValue"), nullptr) << doc.plainText();
    EXPECT_NE(findParagraph(doc, "\u00c4hre\t10"), nullptr) << doc.plainText();
    EXPECT_NE(findParagraph(doc, "\u03a9mega\t20"), nullptr) << doc.plainText();

    const RichTextParagraph* link = findParagraph(doc, "Visit our site for more.");
    ASSERT_NE(link, nullptr) << doc.plainText();
    EXPECT_TRUE(findRun(*link, "our site")->format.underline);
    EXPECT_EQ(doc.plainText().find("example.invalid"), std::string::npos)
        << "the link's address is the field's instruction";
}
