#include "platform/launch/ShellLauncher.h"

#include "common/Error.h"
#include "common/Text.h"
#include "discimage/DiscImage.h"
#include "input/ShellOpen.h"
#include "launch/DosBoxConfig.h"
#include "pages/PageAddress.h"
#include "platform/launch/DesktopNotice.h"
#include "platform/launch/DiscDrive.h"
#include "platform/launch/DosBoxRunner.h"
#include "platform/launch/ImageLaunch.h"
#include "platform/launch/OwnEnvironment.h"
#include "platform/launch/WineRunner.h"
#include "program/EffectLog.h"

#include <QProcess>
#include <QStringList>

#include <iostream>

namespace fs = std::filesystem;

namespace quendra {

namespace {

// Enough of a file to tell what it is.
constexpr size_t kHeadBytes = 64 * 1024;

std::string readHead(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(kHeadBytes, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    return head;
}

bool hasExecuteBit(const fs::path& file) {
    std::error_code ec;
    constexpr fs::perms anyExecute =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (fs::status(file, ec).permissions() & anyExecute) != fs::perms::none && !ec;
}

std::string pathOnDisc(const DiscEntry& entry) {
    std::string path = entry.path;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

bool isWindowsKind(ProgramKind kind) {
    return kind == ProgramKind::Windows64 || kind == ProgramKind::Windows32 ||
           kind == ProgramKind::Windows16 || kind == ProgramKind::WindowsInstaller;
}

bool isDosKind(ProgramKind kind) {
    return kind == ProgramKind::Dos || kind == ProgramKind::DosBatch;
}

// DOSBox reads ISO files and BIN/CUE images itself; other images it cannot.
bool dosBoxReadsImage(const fs::path& image) {
    const std::string extension = asciiLower(image.extension().string());
    return extension == ".iso" || extension == ".cue" || extension == ".bin";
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

std::optional<ShellLauncher::DiscProgram> ShellLauncher::onDisc(const std::string& name) const {
    if (isAddress(name))
        return std::nullopt;
    const auto below = discPagePath(name, rootText_);
    const auto entry = below ? disc_.find(*below) : std::nullopt;
    if (!entry || entry->folder)
        return std::nullopt;
    if (const auto folder = disc_.localFolder()) {
        const fs::path file = *folder / entry->path;
        return DiscProgram{*entry, programKind(readHead(file), entry->name, hasExecuteBit(file))};
    }
    // An image's native programs are made executable when copied.
    const std::string head = disc_.readFile(entry->path).substr(0, kHeadBytes);
    return DiscProgram{*entry, programKind(head, entry->name, true)};
}

void ShellLauncher::open(const std::string& name) {
    if (log_) {
        record(name);
        return;
    }
    std::optional<DiscProgram> program;
    try {
        program = onDisc(name);
    } catch (const Error& e) {
        report(name, e.message());
        return;
    }
    if (program && isWindowsKind(program->kind)) {
        runWindows(name, *program);
        return;
    }
    if (program && isDosKind(program->kind)) {
        runDos(name, *program);
        return;
    }
    if (program && program->kind == ProgramKind::Unsupported) {
        report(name, describeKind(program->kind));
        return;
    }
    if (const auto folder = disc_.localFolder()) {
        startPlain(name, DiscPaths(*folder));
        return;
    }
    // Addresses and drive letters need nothing of the image; programs start
    // in the image's cache folder as they would in a disc's root.
    std::error_code ec;
    fs::create_directories(image_->cacheRoot(), ec);
    if (isAddress(name) || (name.size() >= 2 && name[1] == ':')) {
        startPlain(name, DiscPaths(image_->cacheRoot()));
        return;
    }
    image_->open(
        name,
        [this](const ImageLaunch::Ready& ready) { startPlain(ready.file, DiscPaths(ready.root)); },
        [this, name](const std::string& why) { report(name, why); });
}

void ShellLauncher::record(const std::string& name) {
    EffectLog log(*log_);
    log.shell(name);
    std::optional<DiscProgram> program;
    try {
        program = onDisc(name);
    } catch (const Error& e) {
        *log_ << "refused " << EffectLog::quote(e.message()) << "\n";
        return;
    }
    std::string line;
    if (program && isWindowsKind(program->kind)) {
        line = "run wine";
        const WindowsLaunch launch{name, program->kind, pathOnDisc(program->entry), {}};
        for (const std::string& argument : wineArguments(launch, 'd'))
            line += " " + EffectLog::quote(argument);
    } else if (program && isDosKind(program->kind)) {
        line = "run dosbox " + EffectLog::quote("D:\\" + pathOnDisc(program->entry));
    } else if (program && program->kind == ProgramKind::Unsupported) {
        line = "refused " + EffectLog::quote(describeKind(program->kind));
    } else if (program) {
        line = std::string(program->kind == ProgramKind::Native ? "run " : "run xdg-open ") +
               EffectLog::quote(program->entry.path);
    } else {
        const auto folder = disc_.localFolder();
        const ShellCommand command =
            planShellOpen(name, DiscPaths(folder ? *folder : image_->cacheRoot()), true);
        const auto below = discPagePath(name, rootText_);
        if (!folder && below && disc_.find(*below)) {
            line = "run xdg-open " + EffectLog::quote(*below);
        } else if (command.program.empty()) {
            line = "refused " + EffectLog::quote(command.failure);
        } else {
            // Runners by name, programs by their path, as above.
            const bool path = command.program.find('/') != std::string::npos;
            line = "run " + (path ? EffectLog::quote(command.program) : command.program);
            for (const std::string& argument : command.arguments)
                line += " " + EffectLog::quote(argument);
        }
    }
    *log_ << line << "\n";
    log_->flush();
}

void ShellLauncher::runWindows(const std::string& name, const DiscProgram& program) {
    WindowsLaunch launch{name, program.kind, pathOnDisc(program.entry), {}};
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
    const auto& image = static_cast<const DiscImage&>(disc_);
    image_->openWholeDisc(
        imageDiscLabel(image),
        [this, launch](const ImageLaunch::Ready& ready) mutable {
            launch.drive = ready.root;
            wine_->run(std::move(launch));
        },
        [this, name](const std::string& why) { report(name, why); });
}

void ShellLauncher::runDos(const std::string& name, const DiscProgram& program) {
    DosBoxLaunch launch{
        DiscPaths::driveRoot('c').value_or(fs::path()), {}, pathOnDisc(program.entry), {}};
    std::error_code ec;
    if (launch.driveC.empty()) {
        report(name, "drive C: has no folder (set QUENDRA_DRIVE_C)");
        return;
    }
    fs::create_directories(launch.driveC, ec);
    const std::string kind = describeKind(program.kind);
    const auto started = [this, name](const std::string& why) {
        if (!why.empty())
            report(name, why);
    };
    if (const auto folder = disc_.localFolder()) {
        launch.disc = {*folder, false, folderDiscLabel(*folder).label};
        started(startDosBox(launch, kind));
        return;
    }
    const auto& image = static_cast<const DiscImage&>(disc_);
    if (dosBoxReadsImage(image.imagePath())) {
        launch.disc = {image.imagePath(), true, image.volumeIdentifier()};
        started(startDosBox(launch, kind));
        return;
    }
    image_->openWholeDisc(
        imageDiscLabel(image),
        [launch, kind, started,
         label = image.volumeIdentifier()](const ImageLaunch::Ready& ready) mutable {
            launch.disc = {ready.root, false, label};
            started(startDosBox(launch, kind));
        },
        [this, name](const std::string& why) { report(name, why); });
}

void ShellLauncher::startPlain(const std::string& name, const DiscPaths& paths) {
    const ShellCommand command = planShellOpen(name, paths, programOnPath("wine"));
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
