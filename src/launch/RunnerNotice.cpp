#include "launch/RunnerNotice.h"

namespace quendra {

namespace {

constexpr std::string_view kWinePackages = "wine wine64";
constexpr std::string_view kWine32Install =
    "dpkg --add-architecture i386 && apt-get update && apt-get install wine32:i386";

} // namespace

std::string missingRunnerMessage(Runner runner, std::string_view kind, std::string_view prefix) {
    std::string text(kind);
    switch (runner) {
    case Runner::Wine:
        return text + ", and Wine is not installed: apt-get install " + std::string(kWinePackages);
    case Runner::WholeWine:
        return text + ", and Wine is not installed: dpkg --add-architecture i386 && apt-get " +
               "update && apt-get install " + std::string(kWinePackages) + " wine32:i386";
    case Runner::Wine32:
        return text + ", and 32-bit Wine is not installed: " + std::string(kWine32Install);
    case Runner::Wine32Prefix:
        // A prefix keeps what the Wine that made it could run.
        return text + ", and the Wine prefix " + std::string(prefix) +
               " runs no 32-bit programs: on Debian, " + std::string(kWine32Install) +
               " adds them (a prefix made before that must be made again)";
    case Runner::DosBox:
        return text + ", and DOSBox is not installed: apt-get install dosbox";
    }
    return text;
}

} // namespace quendra
