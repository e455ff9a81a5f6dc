#include "platform/launch/DosBoxRunner.h"

#include "common/DiscFiles.h"
#include "common/Error.h"
#include "input/ShellOpen.h"
#include "launch/DiscLabel.h"
#include "launch/RunnerNotice.h"
#include "platform/launch/CacheSweep.h"
#include "platform/launch/LaunchCache.h"
#include "platform/launch/OwnEnvironment.h"

#include <QProcess>

namespace fs = std::filesystem;

namespace quendra {

fs::path dosBoxConfigFile(const DosBoxSetup& setup) {
    const std::string key = setup.disc.string() + "\n" + setup.program;
    return launchCacheBase() / kDosBoxFolder / (hashName(key) + ".conf");
}

std::string startDosBox(const DosBoxSetup& setup, std::string_view kind) {
    if (!programOnPath("dosbox"))
        return missingRunnerMessage(Runner::DosBox, kind);
    const fs::path file = dosBoxConfigFile(setup);
    try {
        const std::string config = dosboxConfiguration(setup);
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        // A sweep of the cache must not take the file half written.
        const FolderLock lock(file.parent_path());
        writeFileSafely(file, config, file.string());
    } catch (const Error& e) {
        return e.message();
    }
    // -conf alone: DOSBox then neither reads nor writes the user's own
    // settings file.
    QProcess process;
    process.setProgram(QStringLiteral("dosbox"));
    process.setArguments({QStringLiteral("-conf"), QString::fromStdString(file.string())});
    process.setWorkingDirectory(QString::fromStdString(file.parent_path().string()));
    process.setProcessEnvironment(launchEnvironment());
    if (!process.startDetached())
        return "dosbox failed to start";
    return {};
}

} // namespace quendra
