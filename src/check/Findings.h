#pragma once

#include "common/DiscFileAccess.h"
#include "common/Error.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// One fault of a disc: the file it lies in (relative to the disc root, '/'
// between folders), the 1-based line of the disc data file it stands on (0
// for a fault of the whole file, or of a file that is not line text), and
// what is wrong.
struct Finding {
    std::string file;
    int32_t line = 0;
    std::string message;

    friend bool operator==(const Finding&, const Finding&) = default;
};

// "FILE:LINE: message", or "FILE: message" when the line is 0, as UTF-8
// (the file's name and the message each by printableUtf8()).
std::string formatFinding(const Finding& finding);

// Sorts by file, then line; findings on the same line keep the order they
// were found in, so the report reads the same on every run.
void sortFindings(std::vector<Finding>& findings);

// The name a report gives a disc file: the file as it lies on the disc when
// it exists (its letter case may differ from the spelling), else the spelling
// with '/' for '\'.
std::string reportName(const DiscFileAccess& disc, std::string_view spelled);

// What keeps the name from resolving, as the program resolves it, to a file
// (not a folder) of the disc whose bytes can be read, written as the end of a
// finding: " not found", " lies past the end of the disc image ..." for a
// file of an image cut short, or " lies outside the disc ..." for one a
// folder disc reaches through a link; "" when nothing does.
std::string discFileProblem(const DiscFileAccess& disc, std::string_view spelled);

// The message of an error reading the file, with the reason when it is that
// the file lies past the end of a disc image cut short.
std::string readFailure(const DiscFileAccess& disc, std::string_view spelled, const Error& error);

} // namespace quendra
