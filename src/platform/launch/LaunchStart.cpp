#include "platform/launch/LaunchStart.h"

#include "platform/launch/OwnEnvironment.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
#include <QStringList>

namespace quendra {

QProcessEnvironment launchProcessEnvironment(const Launch& launch) {
    QProcessEnvironment environment = launchEnvironment();
    for (const auto& [name, value] : launch.environment)
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    return environment;
}

ConfinedLaunch confinedLaunch(const Launch& launch) {
    ConfinedLaunch confined;
    confined.readWrite = launch.confinement.writable;
    confined.workingDirectory = launch.workingFolder;
    for (const fs::path& path : launch.confinement.readOnly) {
        confined.readOnly.push_back(path);
        // A stand-in root's links lead into the disc's own folder.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(path, ec)) {
            std::error_code bad;
            if (!entry.is_symlink(bad))
                continue;
            const fs::path folder = fs::read_symlink(entry.path(), bad).parent_path();
            if (!bad && folder.is_absolute() &&
                std::find(confined.readOnly.begin(), confined.readOnly.end(), folder) ==
                    confined.readOnly.end())
                confined.readOnly.push_back(folder);
        }
    }
    return confined;
}

std::string startLaunch(const Launch& launch, const Confiner& confiner,
                        const fs::path& wineServerFolder) {
    std::vector<std::string> command{launch.program};
    command.insert(command.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<std::string> environment;
    for (const QString& entry : launchProcessEnvironment(launch).toStringList())
        environment.push_back(entry.toStdString());
    if (launch.plan.kind == ProgramKind::Document) {
        // The desktop's own programs open documents and addresses.
        return startDetached({command, launch.workingFolder, environment, {}, false}).failure;
    }
    ConfinedLaunch confined = confinedLaunch(launch);
    confined.wineServerFolder = wineServerFolder;
    return confiner.start(confined, command, launch.workingFolder, environment).failure;
}

} // namespace quendra
