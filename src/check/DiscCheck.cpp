#include "check/DiscCheck.h"

#include "form/DiscFolder.h"

namespace quendra {

std::vector<Finding> checkDisc(const DiscPaths& paths) {
    if (auto refused = notADiscMessage(paths.root()))
        throw NotADisc(*refused);
    return checkDiscContents(paths);
}

int runCheck(const std::filesystem::path& disc, std::ostream& out, std::ostream& err) {
    try {
        const std::vector<Finding> findings = checkDisc(DiscPaths(disc));
        for (const Finding& finding : findings)
            out << formatFinding(finding) << "\n";
        return findings.empty() ? 0 : 1;
    } catch (const NotADisc& e) {
        err << "quendra check: " << e.what() << "\n";
        return 2;
    }
}

} // namespace quendra
