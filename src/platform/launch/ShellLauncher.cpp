#include "platform/launch/ShellLauncher.h"

#include "common/Error.h"
#include "common/FolderDisc.h"
#include "common/Text.h"
#include "discimage/DiscImage.h"
#include "input/ShellOpen.h"
#include "launch/DosBoxSetup.h"
#include "launch/WineSetup.h"
#include "pages/PageAddress.h"
#include "platform/launch/CacheFolders.h"
#include "platform/launch/DesktopNotice.h"
#include "platform/launch/DiscDrive.h"
#include "platform/launch/DosBoxRunner.h"
#include "platform/launch/ImageLaunch.h"
#include "platform/launch/LaunchCache.h"
#include "platform/launch/OwnEnvironment.h"
#include "platform/launch/WineRunner.h"
#include "program/EffectLog.h"

#include <QProcess>
#include <QStringList>

#include <iostream>

namespace fs = std::filesystem;

namespace quendra {

namespace {

bool isWindowsKind(ProgramKind kind) {
    return kind == ProgramKind::Windows64 || kind == ProgramKind::Windows32 ||
           kind == ProgramKind::Windows16 || kind == ProgramKind::WindowsInstaller;
}

bool isDosKind(ProgramKind kind) {
    return kind == ProgramKind::DosProgram || kind == ProgramKind::DosBatch;
}

// DOSBox reads ISO files and BIN/CUE images whose first track holds the
// data itself; other images, raw sectors each followed by its subchannel,
// and a data track after audio tracks (an enhanced CD's), it cannot.
bool dosBoxReadsImage(const DiscImage& image) {
    const std::string extension = asciiLower(image.imagePath().extension().string());
    return (extension == ".iso" || extension == ".cue" || extension == ".bin") &&
           !image.sectorsCarrySubchannel() && image.dataTrackFirst();
}

std::string quotedLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words)
        line += " " + EffectLog::quote(word);
    return line;
}

} // namespace

ShellLauncher::ShellLauncher(const DiscFileAccess& disc, std::string rootText,
                             const std::string& logFile, QWidget* window)
    : disc_(disc), rootText_(rootText),
      wine_(std::make_unique<WineRunner>(
          window, [this](const std::string& name, const std::string& why) { report(name, why); })) {
    if (const auto* image = dynamic_cast<const DiscImage*>(&disc))
        image_ = std::make_unique<ImageLaunch>(*image, std::move(rootText), window);
    if (logFile.empty())
        return;
    log_ = std::make_unique<std::ofstream>(logFile, std::ios::binary | std::ios::trunc);
    if (!*log_)
        std::cerr << "quendra: cannot write the shell log " << logFile << "\n";
}

ShellLauncher::~ShellLauncher() = default;

LaunchPlan ShellLauncher::plan(const std::string& name) const {
    // Names joined to the current directory text are read from after it.
    if (isAddress(name))
        return planLaunch(name, disc_);
    return planLaunch(discPagePath(name, rootText_).value_or(name), disc_);
}

void ShellLauncher::open(const std::string& name) {
    if (log_) {
        record(name);
        return;
    }
    LaunchPlan planned;
    try {
        planned = plan(name);
    } catch (const Error& e) {
        report(name, e.message());
        return;
    }
    if (planned.kind == ProgramKind::Missing || planned.kind == ProgramKind::Unsupported) {
        report(name, planned.reason);
        return;
    }
    // A program on the disc sees the disc as drive D:; one off the disc (a
    // drive of the drive map) starts as a document or native program would.
    if (isWindowsKind(planned.kind) && !planned.pathOnDisc.empty()) {
        runWindows(name, planned);
        return;
    }
    if (isDosKind(planned.kind) && !planned.pathOnDisc.empty()) {
        runDos(name, planned);
        return;
    }
    if (const auto folder = disc_.localFolder()) {
        startPlain(name, DiscPaths(*folder));
        return;
    }
    // Addresses and drive letters need nothing of the image; they start in
    // the launch cache. Programs start in their copy's folder standing for
    // the disc root, as they would in a disc's root.
    if (isAddress(name) || (name.size() >= 2 && name[1] == ':')) {
        const fs::path base = launchCacheBase();
        std::error_code ec;
        fs::create_directories(base.parent_path(), ec);
        try {
            makeOwnFolder(base);
        } catch (const Error& e) {
            report(name, e.message());
            return;
        }
        startPlain(name, DiscPaths(base));
        return;
    }
    image_->open(
        name,
        [this](const ImageLaunch::Ready& ready) { startPlain(ready.file, DiscPaths(ready.root)); },
        [this, name](const std::string& why) { report(name, why); });
}

void ShellLauncher::record(const std::string& name) {
    EffectLog(*log_).shell(name);
    LaunchPlan planned;
    try {
        planned = plan(name);
    } catch (const Error& e) {
        planned.reason = e.message();
    }
    const std::string shown = !planned.pathOnDisc.empty() ? planned.pathOnDisc
                              : planned.localFile         ? planned.localFile->string()
                                                          : planned.address;
    std::string line;
    if (planned.kind == ProgramKind::Missing || planned.kind == ProgramKind::Unsupported)
        line = "refused " + EffectLog::quote(planned.reason);
    else if (isWindowsKind(planned.kind) && !planned.pathOnDisc.empty())
        line = "run wine" + quotedLine(wineArguments(planned, 'D'));
    else if (isDosKind(planned.kind) && !planned.pathOnDisc.empty())
        line = "run dosbox" + quotedLine({planned.onDrive('D')});
    else if (planned.kind == ProgramKind::Native)
        line = "run" + quotedLine({shown});
    else
        line = "run xdg-open" + quotedLine({shown});
    *log_ << line << "\n";
    log_->flush();
}

void ShellLauncher::runWindows(const std::string& name, const LaunchPlan& plan) {
    WindowsLaunch launch{name, plan, {}};
    if (const auto folder = disc_.localFolder()) {
        try {
            launch.drive = folderDiscDrive(*folder, folderDiscLabel(*folder));
        } catch (const Error& e) {
            report(name, e.message());
            return;
        }
        wine_->run(std::move(launch));
        return;
    }
    // Programs look for their other files anywhere on their CD.
    image_->openWholeDisc(
        [this, launch](const ImageLaunch::WholeDisc& whole) mutable {
            launch.drive = whole.drive;
            wine_->run(std::move(launch));
        },
        [this, name](const std::string& why) { report(name, why); });
}

void ShellLauncher::runDos(const std::string& name, const LaunchPlan& plan) {
    DosBoxSetup setup;
    setup.driveC = DiscPaths::driveRoot('c').value_or(fs::path());
    setup.program = plan.pathOnDisc;
    setup.batch = plan.kind == ProgramKind::DosBatch;
    std::error_code ec;
    if (!setup.driveC.empty())
        fs::create_directories(setup.driveC, ec);
    const std::string kind = describe(plan.kind);
    const auto started = [this, name](const std::string& why) {
        if (!why.empty())
            report(name, why);
    };
    if (const auto folder = disc_.localFolder()) {
        setup.disc = *folder;
        setup.label = folderDiscLabel(*folder).label;
        started(startDosBox(setup, kind));
        return;
    }
    const auto& image = static_cast<const DiscImage&>(disc_);
    if (dosBoxReadsImage(image)) {
        setup.disc = image.imagePath();
        setup.image = true;
        started(startDosBox(setup, kind));
        return;
    }
    image_->openWholeDisc(
        [setup, kind, started](const ImageLaunch::WholeDisc& whole) mutable {
            setup.disc = whole.files;
            setup.label = whole.label.label;
            started(startDosBox(setup, kind));
        },
        [this, name](const std::string& why) { report(name, why); });
}

void ShellLauncher::startPlain(const std::string& name, const DiscPaths& paths) {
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
