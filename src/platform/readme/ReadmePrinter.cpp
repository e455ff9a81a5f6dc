#include "platform/readme/ReadmePrinter.h"

#include "common/Text.h"
#include "platform/readme/ReadmeDocument.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include <stdexcept>

namespace quendra {

void printReadme(QPrinter& printer, const RichText& text, const std::string& jobTitle) {
    // A document of its own, sized in points: the viewer's is sized in
    // screen pixels for the window's scale, which mean nothing on paper.
    QTextDocument document;
    setPrintedReadmeDocument(document, text, printer.logicalDpiY());
    printer.setDocName(QString::fromStdString(utf8From1252(jobTitle)));
    document.print(&printer);
}

bool printReadmeWithDialog(QWidget* parent, const RichText& text, const std::string& jobTitle) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printReadme(printer, text, jobTitle);
    return true;
}

void printReadmeToPdf(const RichText& text, const std::string& jobTitle,
                      const std::filesystem::path& file) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    printReadme(printer, text, jobTitle);
}

std::filesystem::path headlessPrintFile(int n) {
    const std::filesystem::path folder = "quendra-prints";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw std::runtime_error("cannot make the folder " + folder.string() + ": " + ec.message());
    return folder / ("print-" + std::to_string(n) + ".pdf");
}

} // namespace quendra
