#include "platform/launch/ShellLauncher.h"

#include "common/Error.h"
#include "common/FolderDisc.h"
#include "common/Text.h"
#include "input/ShellOpen.h"
#include "platform/launch/CacheFolders.h"
#include "platform/launch/DesktopNotice.h"
#include "platform/launch/ImageLaunch.h"
#include "platform/launch/LaunchCache.h"
#include "platform/launch/OwnEnvironment.h"
#include "program/EffectLog.h"

#include <QProcess>
#include <QStringList>

#include <iostream>

namespace quendra {

ShellLauncher::ShellLauncher(const DiscFileAccess& disc, std::string rootText,
                             const std::string& logFile, QWidget* window)
    : disc_(disc) {
    if (const auto* image = dynamic_cast<const DiscImage*>(&disc))
        image_ = std::make_unique<ImageLaunch>(*image, std::move(rootText), window);
    if (logFile.empty())
        return;
    log_ = std::make_unique<std::ofstream>(logFile, std::ios::binary | std::ios::trunc);
    if (!*log_)
        std::cerr << "quendra: cannot write the shell log " << logFile << "\n";
}

ShellLauncher::~ShellLauncher() = default;

void ShellLauncher::open(const std::string& name) {
    if (log_) {
        EffectLog(*log_).shell(name);
        return;
    }
    if (const auto folder = disc_.localFolder()) {
        start(name, DiscPaths(*folder));
        return;
    }
    // Addresses and drive letters need nothing of the image; they start in
    // the launch cache. Programs start in their copy's folder standing for
    // the disc root, as they would in a disc's root.
    if (isAddress(name) || (name.size() >= 2 && name[1] == ':')) {
        const std::filesystem::path base = launchCacheBase();
        std::error_code ec;
        std::filesystem::create_directories(base.parent_path(), ec);
        try {
            makeOwnFolder(base);
        } catch (const Error& e) {
            report(name, e.message());
            return;
        }
        start(name, DiscPaths(base));
        return;
    }
    image_->open(
        name, [this](const ImageLaunch::Ready& ready) { start(ready.file, DiscPaths(ready.root)); },
        [this, name](const std::string& why) { report(name, why); });
}

void ShellLauncher::start(const std::string& name, const DiscPaths& paths) {
    const ShellCommand command =
        planShellOpen(name, FolderDisc(paths), {programOnPath("wine"), programOnPath("dosbox")});
    if (command.program.empty()) {
        report(name, command.failure);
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
    if (!process.startDetached())
        report(name, command.program + " failed to start");
}

void ShellLauncher::report(const std::string& name, const std::string& why) {
    std::cerr << "quendra: cannot open " << EffectLog::quote(name) << ": " << why << "\n";
    notifyDesktop("Cannot open " + utf8From1252(name), utf8From1252(why));
}

} // namespace quendra
