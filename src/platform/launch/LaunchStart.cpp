#include "platform/launch/LaunchStart.h"

#include "platform/launch/OwnEnvironment.h"

#include <QProcess>
#include <QStringList>

namespace quendra {

QProcessEnvironment launchProcessEnvironment(const Launch& launch) {
    QProcessEnvironment environment = launchEnvironment();
    for (const auto& [name, value] : launch.environment)
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    return environment;
}

std::string startLaunch(const Launch& launch) {
    QStringList arguments;
    for (const std::string& argument : launch.arguments)
        arguments << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(QString::fromStdString(launch.program));
    process.setArguments(arguments);
    process.setWorkingDirectory(QString::fromStdString(launch.workingFolder.string()));
    process.setProcessEnvironment(launchProcessEnvironment(launch));
    if (!process.startDetached())
        return launch.program + " failed to start";
    return {};
}

} // namespace quendra
