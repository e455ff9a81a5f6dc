#include "launch/RunnerNotice.h"

namespace quendra {

std::string missingRunnerMessage(Runner runner, std::string_view kind, std::string_view prefix) {
    std::string text(kind);
    switch (runner) {
    case Runner::Wine:
        return text + ", and Wine is not installed: apt-get install wine wine64";
    case Runner::Wine32:
        // A prefix keeps what the Wine that made it could run.
        return text + ", and the Wine prefix " + std::string(prefix) +
               " runs no 32-bit programs: on Debian, dpkg --add-architecture i386 && "
               "apt-get update && apt-get install wine32:i386 adds them (a prefix made "
               "before that must be made again)";
    case Runner::DosBox:
        return text + ", and DOSBox is not installed: apt-get install dosbox";
    }
    return text;
}

} // namespace quendra
