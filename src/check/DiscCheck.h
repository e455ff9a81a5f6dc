#pragma once

#include "check/Findings.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace quendra {

// The disc holds no disc data file; the text says what is missing.
class NotADisc : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the disc as the front-end and the editor read it and returns every
// fault found, sorted (see sortFindings). Throws NotADisc.
std::vector<Finding> checkDisc(const DiscFileAccess& disc);
// The same for a disc known to hold the disc data file.
std::vector<Finding> checkDiscContents(const DiscFileAccess& disc);

// `quendra check`: one finding a line on `out`; nothing when the disc is
// clean. Returns 0 when clean, 1 with findings, 2 (a line on `err`) when the
// folder or image is not a disc.
int runCheck(const DiscFileAccess& disc, std::ostream& out, std::ostream& err);

} // namespace quendra
