#include "check/DiscCheck.h"
#include "form/DiscFolder.h"
#include "platform/DemoDisc.h"
#include "platform/HeadlessMain.h"
#include "platform/WindowMain.h"
#include "program/CommandLine.h"

#include <iostream>

using namespace quendra;

int main(int argc, char** argv) {
    Options options;
    try {
        options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::cerr << "quendra: " << e.message << "\nTry 'quendra --help'.\n";
        return 2;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.version) {
        std::cout << "quendra " << QUENDRA_VERSION << "\n";
        return 0;
    }
    if (options.check)
        return runCheck(discFolder(options), std::cout, std::cerr);
    // A folder that cannot start is refused here, before any window or error
    // box, with what is missing named.
    if (auto refused = notADiscMessage(discFolder(options))) {
        std::cerr << "quendra: " << *refused << "\n";
        return 2;
    }
    if (options.headless)
        return runHeadless(options, argc, argv);

    return runWindow(options, argc, argv);
}
