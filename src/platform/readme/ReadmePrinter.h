#pragma once

#include "formats/RichText.h"

#include <filesystem>
#include <string>

class QPrinter;
class QWidget;

namespace quendra {

// Prints `text` on `printer` under the job title `jobTitle`: at the readme's
// own point sizes whatever the printer's resolution, wrapped to the page's
// printable width, on as many pages as it takes.
void printReadme(QPrinter& printer, const RichText& text, const std::string& jobTitle);

// The system print dialog over `parent`; when the user confirms, prints
// `text` as printReadme does. Answers whether the user confirmed.
bool printReadmeWithDialog(QWidget* parent, const RichText& text, const std::string& jobTitle);

// Prints `text` into a PDF file whose title is `jobTitle`.
void printReadmeToPdf(const RichText& text, const std::string& jobTitle,
                      const std::filesystem::path& file);

// Where the script driver's n-th print goes: quendra-prints/print-N.pdf in
// the working directory (the folder is made when missing).
std::filesystem::path headlessPrintFile(int n);

} // namespace quendra
