/*
 * Checks the rich-text reader. parseRtf turns RTF text into paragraphs of runs, each run carrying
 * its own format. readReadmeText decides from the text whether to read it as RTF or as plain text.
 * plainText joins a document with one newline after each paragraph. The cases cover a styled
 * fixture file, control symbols and skipped groups, the font and colour tables, and malformed
 * input that has to be read as far as it goes without stopping the parser.
 */
#include "common/DiscFiles.h"
#include "input/Rtf.h"

#include <gtest/gtest.h>

using namespace quendra;

namespace {

RichText readFixture(const char* name) {
    // Reads a file from the QUENDRA_TESTDATA folder and passes its bytes through the same choice
    // between RTF and plain text that readmes use.
    return readReadmeText(readFileBytes(std::string(QUENDRA_TESTDATA) + "/" + name, name));
}

// Arguments follow the field order of RichTextFormat, with the size in half-points, so 28 is 14
// points.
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
    // An empty paragraph keeps its place in the document but holds no runs.
    EXPECT_TRUE(doc.paragraphs[1].runs.empty());
    EXPECT_EQ(doc.paragraphs[2].runs,
              (Runs{{"Deliver parcels across a war-torn galaxy",
                     format(false, true, false, 20, {}, "Arial")},
                    {". Press ", format(false, false, false, 20, {}, "Arial")},
                    {"F1", format(false, false, true, 20, {}, "Arial")},
                    {" for help.", format(false, false, false, 20, {}, "Arial")}}));
    EXPECT_EQ(doc.paragraphs[3].runs,
              (Runs{{"Caf\u00e9 ", format(false, false, false, 20, 0xFF0000u, "Arial")},
                    {"na\u00efve \u20ac 10", format(false, false, false, 20, 0x000080u, "Arial")},
                    {"\tend\nsecond line", format(false, false, false, 20, {}, "Arial")}}));
    EXPECT_EQ(doc.paragraphs[4].runs, (Runs{{"C:\\COURIER\\SETUP.EXE {copy}",
                                             format(false, false, false, 20, {}, "Courier New")}}));
    EXPECT_EQ(doc.paragraphs[5].runs,
              (Runs{{"Visit us", format(false, false, false, 20, {}, "Courier New")}}))
        << "a field shows its result, not its instruction";
    // Neither the header text nor the generator name may reach the text.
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
    for (const Case& c : cases) {
        // Each body is wrapped in a document, and the newline that ends the last paragraph is
        // dropped before comparing.
        std::string text = parseRtf(std::string("{\\rtf1 ") + c.body + "}").plainText();
        if (!text.empty())
            text.pop_back();
        EXPECT_EQ(text, c.text) << c.body;
    }
}

TEST(Rtf, TablesAndFormatResets) {
    RichText doc =
        parseRtf(R"({\rtf1{\fonttbl\f0 Arial;\f1 Times New Roman ;})"
                 R"({\colortbl;\red300\green0\blue7;}\f1\b\cf1\fs30 A\plain B\cf9 C\f7\b0 D})");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    // The red value 300 is clamped to 0xFF, and the space before ";" is trimmed from the font
    // name. \plain clears bold, colour, size and face together, and colour 9 and font 7, which are
    // missing from the tables, leave the default format in place.
    EXPECT_EQ(doc.paragraphs[0].runs,
              (std::vector<RichTextRun>{
                  {"A", format(true, false, false, 30, 0xFF0007u, "Times New Roman")},
                  {"BCD", RichTextFormat{}}}))
        << "\\plain resets every style; unknown colour and font indexes take the defaults";
}

TEST(Rtf, MalformedInputIsReadAsFarAsItGoes) {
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

TEST(Rtf, TextThatIsNotRichTextIsReadAsPlainText) {
    RichText doc = readReadmeText(" {\\rtf1 leading blank\r\nLine\ttwo\n\xe9t\xe9\r\r\nlast");
    // The leading blank makes the text plain. A lone \r ends a paragraph before \r\n ends another,
    // which gives an empty paragraph. A single byte such as \xe9 becomes é, and every run keeps
    // the default format.
    EXPECT_EQ(doc.plainText(), " {\\rtf1 leading blank\nLine\ttwo\n\u00e9t\u00e9\n\nlast\n");
    ASSERT_EQ(doc.paragraphs.size(), 5u);
    EXPECT_TRUE(doc.paragraphs[3].runs.empty());
    EXPECT_EQ(doc.paragraphs[1].runs[0].format, RichTextFormat{});
    EXPECT_TRUE(readReadmeText("").empty());
    // Empty input yields an empty document, while text that starts with {\rtf1 is parsed as RTF.
    EXPECT_EQ(readReadmeText("{\\rtf1 rich}").plainText(), "rich\n");
}

} // namespace
