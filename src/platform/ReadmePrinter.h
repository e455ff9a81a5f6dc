#pragma once

#include "app/RichText.h"

#include <QString>

#include <filesystem>
#include <string>

class QTextDocument;
class QWidget;

namespace quendra {

// The system print dialog over `parent`; when the user confirms, prints
// `document` with `jobTitle` as the print job's title. Answers whether the
// user confirmed.
bool printReadmeWithDialog(QWidget* parent, const QTextDocument& document,
                           const std::string& jobTitle);

// Prints `text` into a PDF file whose title is `jobTitle`.
void printReadmeToPdf(const RichText& text, const std::string& jobTitle,
                      const std::filesystem::path& file);

// Where the script driver's n-th print goes: quendra-prints/print-N.pdf in
// the working directory (the folder is made when missing).
std::filesystem::path headlessPrintFile(int n);

} // namespace quendra
