#include "platform/commands/DiscCommands.h"

#include "check/DiscCheck.h"
#include "common/Error.h"
#include "common/FileNames.h"
#include "platform/disc/DemoDisc.h"
#include "platform/disc/OpenedDisc.h"
#include "program/Titles.h"

#include <memory>

namespace quendra {

int runCheckCommand(const Options& options, std::ostream& out, std::ostream& err) {
    std::unique_ptr<DiscFileAccess> disc;
    try {
        disc = openDiscToStart(discLocation(options, err));
    } catch (const Error& e) {
        err << "quendra check: " << printableUtf8(e.message()) << "\n";
        return 2;
    }
    return runCheck(*disc, out, err);
}

namespace {

// The titles of one disc. Throws Error, naming the disc.
std::vector<DiscTitle> titlesOf(const std::string& location) {
    const std::unique_ptr<DiscFileAccess> disc = openDiscToStart(location);
    DiscDataList list;
    try {
        LoadDiscData(list, *disc, kDiscDataFile);
    } catch (const Error& e) {
        throw Error(location + ": " + e.message());
    }
    std::vector<DiscTitle> titles = discTitles(list);
    // Data that lists no title is not what a cover disc holds (a file of
    // another kind under its name): saying nothing would pass for a clean
    // answer.
    if (titles.empty())
        throw Error(location + ": " + std::string(kDiscDataFile) + " lists no titles");
    return titles;
}

} // namespace

int runTitlesCommand(const Options& options, std::ostream& out, std::ostream& err) {
    int status = 0;
    std::vector<ListedDisc> listed;
    for (const std::string& location : options.titleDiscs) {
        try {
            listed.push_back({location, titlesOf(location)});
        } catch (const Error& e) {
            err << "quendra titles: " << printableUtf8(e.message()) << "\n";
            status = 2;
        }
    }
    if (options.json) {
        out << titlesJson(listed) << "\n";
    } else {
        for (const ListedDisc& disc : listed)
            writeTitleLines(out, disc.disc, disc.titles);
    }
    return status;
}

} // namespace quendra
