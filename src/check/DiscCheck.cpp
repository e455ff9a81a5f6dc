#include "check/DiscCheck.h"

#include "common/FileNames.h"
#include "form/DiscFolder.h"

namespace quendra {

std::vector<Finding> checkDisc(const DiscFileAccess& disc) {
    if (auto refused = notADiscMessage(disc))
        throw NotADisc(*refused);
    return checkDiscContents(disc);
}

int runCheck(const DiscFileAccess& disc, std::ostream& out, std::ostream& err) {
    try {
        const std::vector<Finding> findings = checkDisc(disc);
        for (const Finding& finding : findings)
            out << formatFinding(finding) << "\n";
        return findings.empty() ? 0 : 1;
    } catch (const NotADisc& e) {
        err << "quendra check: " << printableUtf8(e.what()) << "\n";
        return 2;
    }
}

} // namespace quendra
