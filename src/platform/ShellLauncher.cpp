/*
 * Opens names for the window's shell. The constructor opens a log file when one is named. Each
 * open then either records the name there or plans a command with planShellOpen and starts it as a
 * detached process.
 */
#include "platform/ShellLauncher.h"

#include "input/ShellOpen.h"
#include "platform/OwnEnvironment.h"
#include "program/EffectLog.h"

#include <QProcess>
#include <QStringList>

#include <iostream>

namespace quendra {

ShellLauncher::ShellLauncher(DiscPaths paths, const std::string& logFile)
    : paths_(std::move(paths)) {
    if (logFile.empty())
        return;
    // Truncated, so each run's log starts empty.
    log_ = std::make_unique<std::ofstream>(logFile, std::ios::binary | std::ios::trunc);
    if (!*log_)
        std::cerr << "quendra: cannot write the shell log " << logFile << "\n";
}

void ShellLauncher::open(const std::string& name) {
    if (log_) {
        // With a log, the name is recorded and nothing is started.
        EffectLog(*log_).shell(name);
        return;
    }
    // wine is looked up on the path at every call.
    const ShellCommand command = planShellOpen(name, paths_, programOnPath("wine"));
    const std::string shown = EffectLog::quote(name);
    // An empty program means the plan failed, and its failure text says why.
    if (command.program.empty()) {
        std::cerr << "quendra: cannot open " << shown << ": " << command.failure << "\n";
        return;
    }
    QStringList arguments;
    for (const std::string& argument : command.arguments)
        arguments << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(QString::fromStdString(command.program));
    process.setArguments(arguments);
    process.setWorkingDirectory(QString::fromStdString(command.workingDirectory.string()));
    process.setProcessEnvironment(launchEnvironment());
    // Detached: the program never waits for the process or learns how it ends.
    if (!process.startDetached())
        std::cerr << "quendra: cannot open " << shown << ": " << command.program
                  << " failed to start\n";
}

} // namespace quendra
