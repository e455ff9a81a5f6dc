#include "input/Rtf.h"
#include "platform/ReadmePrinter.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quendra;

namespace {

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
    size_t at = pdf.find("/Title (");
    if (at == std::string::npos)
        return {};
    std::string bytes;
    for (size_t i = at + 8; i < pdf.size() && pdf[i] != ')'; ++i) {
        if (pdf[i] != '\\') {
            bytes += pdf[i];
            continue;
        }
        ++i;
        if (i < pdf.size() && pdf[i] >= '0' && pdf[i] <= '7') {
            int value = 0;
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
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        title += QChar(char16_t(uint8_t(bytes[i]) << 8 | uint8_t(bytes[i + 1])));
    return title;
}

TEST(ReadmePrint, PdfCarriesTheReadmePathAsItsTitle) {
    const fs::path folder =
        fs::temp_directory_path() / ("quendra-print-" + std::to_string(::getpid()));
    fs::create_directories(folder);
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
        EXPECT_EQ(pdfTitle(pdf), expected);
    }
    fs::remove_all(folder);
}

TEST(ReadmePrint, ScriptPrintsAreNumberedInAFolderOfTheWorkingDirectory) {
    const fs::path saved = fs::current_path();
    const fs::path folder =
        fs::temp_directory_path() / ("quendra-prints-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    EXPECT_EQ(headlessPrintFile(1), fs::path("quendra-prints/print-1.pdf"));
    EXPECT_EQ(headlessPrintFile(12), fs::path("quendra-prints/print-12.pdf"));
    EXPECT_TRUE(fs::is_directory(folder / "quendra-prints"));
    fs::current_path(saved);
    fs::remove_all(folder);
}

} // namespace
