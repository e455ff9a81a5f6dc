/*
 * Prints the readme in two ways: through the system print dialog onto the printer the user picks,
 * or straight to a PDF file for the script driver. headlessPrintFile names the n-th of those files
 * in a folder it makes.
 */
#include "platform/ReadmePrinter.h"

#include "common/Text.h"
#include "platform/ReadmeDocument.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include <stdexcept>

namespace quendra {

namespace {
QString jobName(const std::string& jobTitle) {
    // The title is held in Windows-1252 and converted to UTF-8 before it becomes a QString.
    return QString::fromStdString(utf8From1252(jobTitle));
}
} // namespace

bool printReadmeWithDialog(QWidget* parent, const QTextDocument& document,
                           const std::string& jobTitle) {
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    // On cancel nothing is printed and the answer is false; the job name is set only after the
    // user confirms.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printer.setDocName(jobName(jobTitle));
    document.print(&printer);
    return true;
}

void printReadmeToPdf(const RichText& text, const std::string& jobTitle,
                      const std::filesystem::path& file) {
    QTextDocument document;
    setReadmeDocument(document, text);
    // High resolution makes the PDF use the printer's fine resolution rather than the screen's.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    printer.setDocName(jobName(jobTitle));
    document.print(&printer);
}

std::filesystem::path headlessPrintFile(int n) {
    const std::filesystem::path folder = "quendra-prints";
    std::error_code ec;
    // create_directories is not an error when the folder already exists; a real failure becomes a
    // runtime_error carrying the system's message.
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw std::runtime_error("cannot make the folder " + folder.string() + ": " + ec.message());
    // For n 3 this gives quendra-prints/print-3.pdf, relative to the working directory.
    return folder / ("print-" + std::to_string(n) + ".pdf");
}

} // namespace quendra
