/*
 * Prints readmes parsed from RTF to PDF files and checks the results with the external pdftotext
 * tool, whose word boxes give each word's page, place and height. Heights become point sizes
 * through boxPerPoint, and positions are compared with the printer's printable area in points.
 * Each layout test runs under both high-resolution and screen-resolution printers. The title test
 * reads the document title from the PDF's raw bytes, and the last test checks where headless
 * prints are filed.
 */
#include "formats/Rtf.h"
#include "gfx/Fonts.h"
#include "platform/readme/ReadmePrinter.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPrinter>
#include <QString>

#include <cstdint>
#include <cstdio>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quendra;

namespace {

// Reads the whole file in binary mode so the PDF's bytes come back unchanged.
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The document title of a PDF: the literal string after /Title, its escapes
// undone (octal digits, and a backslash before any other character), read as
// UTF-16 big-endian after a byte order mark or as Latin-1 without one.
QString pdfTitle(const std::string& pdf) {
    // Only the first /Title entry is read; its text starts 8 characters on, just past the opening
    // parenthesis.
    size_t at = pdf.find("/Title (");
    if (at == std::string::npos)
        return {};
    std::string bytes;
    // An unescaped closing parenthesis ends the string; an escaped one is taken by the backslash
    // branch below.
    for (size_t i = at + 8; i < pdf.size() && pdf[i] != ')'; ++i) {
        if (pdf[i] != '\\') {
            bytes += pdf[i];
            continue;
        }
        ++i;
        if (i < pdf.size() && pdf[i] >= '0' && pdf[i] <= '7') {
            int value = 0;
            // Up to three octal digits are taken, so \351 gives 3*64+5*8+1 = 233; the loop leaves
            // i one past the last digit, hence the step back before the outer ++i.
            for (int digits = 0; digits < 3 && pdf[i] >= '0' && pdf[i] <= '7'; ++digits, ++i)
                value = value * 8 + (pdf[i] - '0');
            --i;
            bytes += char(value);
        } else if (i < pdf.size()) {
            bytes += pdf[i];
        }
    }
    if (!bytes.starts_with("\xfe\xff"))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    QString title;
    // Each pair of bytes after the mark is one UTF-16 unit, high byte first; an odd trailing byte
    // is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        title += QChar(char16_t(uint8_t(bytes[i]) << 8 | uint8_t(bytes[i + 1])));
    return title;
}

// A word of a PDF as poppler's pdftotext finds it: its page (from 0) and
// its glyph box in points, y growing downwards.
struct PdfWord {
    int page;
    double xMin, yMin, xMax, yMax;
    std::string text;
};

std::vector<PdfWord> pdfWords(const fs::path& pdf) {
    // Error output is merged in so that a failure message can show what the tool said.
    const std::string command = "pdftotext -bbox '" + pdf.string() + "' - 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (::pclose(pipe) != 0)
        throw std::runtime_error("failed: " + command + ": " + out);
    // The pattern matches either a page opening or a whole word with its four box coordinates and
    // its text.
    const std::regex item(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    int page = -1;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), item); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        // A page tag matches without the first group and only counts a page; page starts at -1 so
        // the first page's words get 0.
        if (!m[1].matched) {
            ++page;
            continue;
        }
        words.push_back(PdfWord{page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]),
                                std::stod(m[4]), m[5]});
    }
    return words;
}

// pdftotext boxes a glyph from the face's ascent to its descent, so a box is
// that many times the font size: 1.117 for Liberation Sans, which the
// readme's Arial and the viewer's own face both come out as.
double boxPerPoint() {
    TFont arial;
    arial.Name = "Arial";
    // With a 1000-unit font, ascent plus descent divided by 1000 gives the box height per unit of
    // font size.
    arial.Height = -1000;
    const QFontMetricsF metrics(qtFont(arial));
    return (metrics.ascent() + metrics.descent()) / 1000.0;
}

// A readme of several pages: a 20-point bold heading, 9-point body
// paragraphs, and an address too long for any line.
std::string longReadme() {
    // RTF font sizes are in half-points: \fs40 is the 20-point heading and \fs18 the 9-point body.
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0"
                      "{\\b\\fs40 Headline}\\par\\fs18 ";
    for (int i = 0; i < 40; ++i)
        rtf += "Bodytext of the readme: the pressure gauges glow as the brass submarine "
               "dives under the pack ice, and every rivet of the hull sings in the cold "
               "water of the polar sea.\\par ";
    // The 300-character address has no break points, so it tests that no word runs past the
    // printable area.
    rtf += "http://www.example.com/" + std::string(300, 'x') + "\\par}";
    return rtf;
}

TEST(ReadmePrint, TextKeepsItsPointSizesAndFitsThePrintableAreaOnEveryPrinter) {
    const fs::path folder =
        fs::temp_directory_path() / ("quendra-print-sizes-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const RichText text = parseRtf(longReadme());
    const double box = boxPerPoint();
    ASSERT_NEAR(box, 1.117, 0.05);
    // Both printer modes are tried because they paint at different resolutions yet must give the
    // same sizes in points.
    for (QPrinter::PrinterMode mode : {QPrinter::HighResolution, QPrinter::ScreenResolution}) {
        SCOPED_TRACE(mode == QPrinter::HighResolution ? "high resolution" : "screen resolution");
        const fs::path file = folder / "readme.pdf";
        QPrinter printer(mode);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.string()));
        printReadme(printer, text, "READMES\\LONG.RTF");
        const QRectF printable = printer.pageLayout().paintRectPoints();

        const std::vector<PdfWord> words = pdfWords(file);
        ASSERT_FALSE(words.empty());
        int headings = 0, bodies = 0, pages = 0;
        double widestLine = 0;
        for (const PdfWord& w : words) {
            // For example, a box 11.17 points tall at 1.117 per point reads as 10 points.
            const double points = (w.yMax - w.yMin) / box;
            if (w.text == "Headline") {
                ++headings;
                EXPECT_NEAR(points, 20, 2) << "heading on page " << w.page;
            } else if (w.text == "Bodytext") {
                ++bodies;
                EXPECT_NEAR(points, 9, 0.9) << "body on page " << w.page;
            }
            // Every word, whether heading, body or address, must lie inside the printable area.
            EXPECT_GE(w.xMin, printable.left()) << w.text;
            EXPECT_LE(w.xMax, printable.right()) << w.text;
            EXPECT_GE(w.yMin, printable.top()) << w.text;
            EXPECT_LE(w.yMax, printable.bottom()) << w.text;
            widestLine = std::max(widestLine, w.xMax - printable.left());
            pages = std::max(pages, w.page + 1);
        }
        EXPECT_EQ(headings, 1);
        EXPECT_EQ(bodies, 40);
        // Lines run across the page, not down a narrow column, over pages.
        EXPECT_GT(widestLine, printable.width() * 0.75);
        EXPECT_GE(pages, 2);
    }
    fs::remove_all(folder);
}

TEST(ReadmePrint, ParagraphsKeepTheirIndentsTabsAndSpacingInInchesOnEveryPrinter) {
    const fs::path folder =
        fs::temp_directory_path() / ("quendra-print-indents-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Twips are twentieths of a point: \li1440 indents one inch (72 points), \li720\fi-720 puts
    // the first line back at the edge with a stop at 36 points, \ri1440 keeps right-aligned text
    // an inch from the right, and \sb720 adds 36 points above.
    const RichText text = parseRtf(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 \\pard Edge\\par Next\\par"
        "\\pard\\li1440 Inch\\par\\pard\\li720\\fi-720 Hang\\tab Tabbed\\par"
        "\\pard\\qr\\ri1440 Right\\par\\pard\\sb720 Spaced\\par}");
    for (QPrinter::PrinterMode mode : {QPrinter::HighResolution, QPrinter::ScreenResolution}) {
        SCOPED_TRACE(mode == QPrinter::HighResolution ? "high resolution" : "screen resolution");
        const fs::path file = folder / "readme.pdf";
        QPrinter printer(mode);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.string()));
        printReadme(printer, text, "README.RTF");
        const QRectF printable = printer.pageLayout().paintRectPoints();

        // Keyed by word text, so a repeated word keeps only its first box.
        std::map<std::string, PdfWord> words;
        for (const PdfWord& w : pdfWords(file))
            words.emplace(w.text, w);
        ASSERT_EQ(words.size(), 8u);
        const double edge = words.at("Edge").xMin;
        EXPECT_NEAR(words.at("Inch").xMin - edge, 72, 1.5) << "an inch is 72 points";
        EXPECT_NEAR(words.at("Hang").xMin, edge, 1.5);
        EXPECT_NEAR(words.at("Tabbed").xMin - edge, 36, 1.5) << "the hanging indent's stop";
        // The text stands as far in from the printable area's right as from its left.
        const double right = printable.right() - (edge - printable.left());
        EXPECT_NEAR(right - words.at("Right").xMax, 72, 1.5);
        // One line's height is the step from Edge to Next; Spaced should sit one such step plus
        // its 36 points below Right.
        const double line = words.at("Next").yMin - words.at("Edge").yMin;
        EXPECT_NEAR(words.at("Spaced").yMin - words.at("Right").yMin, line + 36, 1.5);
    }
    fs::remove_all(folder);
}

TEST(ReadmePrint, PdfCarriesTheReadmePathAsItsTitle) {
    const fs::path folder =
        fs::temp_directory_path() / ("quendra-print-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The same text is printed under each job title, so only the title differs between the two
    // PDFs.
    RichText text = parseRtf("{\\rtf1 {\\b Star Courier}\\par Deliver parcels.}");
    // Job titles are the disc data's Windows-1252 text.
    const std::pair<std::string, QString> titles[] = {
        {"COURIER\\readme3.rtf", "COURIER\\readme3.rtf"},
        {"caf\xe9\\lisez-moi.rtf", QString::fromUtf8("caf\u00e9\\lisez-moi.rtf")},
    };
    for (const auto& [jobTitle, expected] : titles) {
        const fs::path file = folder / "readme.pdf";
        printReadmeToPdf(text, jobTitle, file);
        const std::string pdf = fileBytes(file);
        EXPECT_TRUE(pdf.starts_with("%PDF-"));
        // Whether the PDF stores the title as Latin-1 or as UTF-16, the decoded title must match,
        // with é read from its Windows-1252 byte.
        EXPECT_EQ(pdfTitle(pdf), expected);
    }
    fs::remove_all(folder);
}

TEST(ReadmePrint, ScriptPrintsAreNumberedInAFolderOfTheWorkingDirectory) {
    const fs::path saved = fs::current_path();
    const fs::path folder =
        fs::temp_directory_path() / ("quendra-prints-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // headlessPrintFile works relative to the working directory, so the test moves into the
    // scratch folder and restores the old directory at the end.
    fs::current_path(folder);
    // Files are named by the number passed, under a quendra-prints folder that the call creates.
    EXPECT_EQ(headlessPrintFile(1), fs::path("quendra-prints/print-1.pdf"));
    EXPECT_EQ(headlessPrintFile(12), fs::path("quendra-prints/print-12.pdf"));
    EXPECT_TRUE(fs::is_directory(folder / "quendra-prints"));
    fs::current_path(saved);
    fs::remove_all(folder);
}

} // namespace
