#pragma once

#include "check/DiscCheck.h"

#include <string>
#include <vector>

namespace quendra::test {

// The lines `quendra check` prints for a disc.
inline std::vector<std::string> checkReport(const DiscFileAccess& disc) {
    std::vector<std::string> lines;
    for (const Finding& finding : checkDisc(disc))
        lines.push_back(formatFinding(finding));
    return lines;
}

} // namespace quendra::test
