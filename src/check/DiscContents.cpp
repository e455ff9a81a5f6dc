#include "check/CheckedDisc.h"
#include "check/DiscCheck.h"
#include "common/Error.h"

namespace quendra {

std::vector<Finding> checkDiscContents(const DiscFileAccess& files) {
    DiscDataList source;
    try {
        LoadDiscData(source, files, kDiscDataFile);
    } catch (const Error& e) {
        return {{reportName(files, kDiscDataFile), 0, readFailure(files, kDiscDataFile, e)}};
    }
    CheckedDisc disc(files, std::move(source));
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
