#include "check/CheckedDisc.h"
#include "check/DiscCheck.h"
#include "common/Error.h"

namespace quendra {

std::vector<Finding> checkDiscContents(const DiscPaths& paths) {
    DiscDataList source;
    try {
        LoadDiscData(source, paths, kDiscDataFile);
    } catch (const Error& e) {
        return {{reportName(paths, kDiscDataFile), 0, e.message()}};
    }
    CheckedDisc disc(paths, std::move(source));
    checkDiscDataLines(disc);
    checkSliderCount(disc);
    checkBlocks(disc);
    checkMenuEntries(disc);
    checkLaunchTargets(disc);
    checkPictures(disc);
    sortFindings(disc.findings);
    return disc.findings;
}

} // namespace quendra
