#include "platform/launch/WineRunner.h"

#include "common/Error.h"
#include "common/Text.h"
#include "input/ShellOpen.h"
#include "launch/RunnerNotice.h"
#include "launch/WineDrives.h"
#include "launch/WineSetup.h"
#include "platform/launch/DiscDrive.h"
#include "platform/launch/OwnEnvironment.h"

#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quendra {

namespace {

// Making a prefix takes 10 to 30 seconds; past this it has failed.
constexpr int kMakeTimeoutMs = 180'000;
// A server lingers a few seconds after its last program ends; longer after
// it made a prefix or wrote the registry, which it saves as it ends.
constexpr int kServerEndMs = 10'000;
constexpr int kServerSaveMs = 60'000;
constexpr int kRegistryTimeoutMs = 60'000;

bool needs32Bit(ProgramKind kind) {
    return kind == ProgramKind::Windows32 || kind == ProgramKind::Windows16;
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string driveName(char letter) {
    return std::string(1, char(letter - 'a' + 'A')) + ":";
}

} // namespace

WineRunner::WineRunner(QWidget* window, Failed failed)
    : window_(window), failed_(std::move(failed)) {}

WineRunner::~WineRunner() {
    delete dialog_;
}

void WineRunner::run(WindowsLaunch launch) {
    queue_.push_back(std::move(launch));
    if (!busy_)
        next();
}

void WineRunner::next() {
    busy_ = !queue_.empty();
    if (!busy_)
        return;
    const WindowsLaunch& launch = queue_.front();
    const std::string kind = describe(launch.plan.kind);
    if (!programOnPath("wine")) {
        fail(missingRunnerMessage(Runner::Wine, kind));
        return;
    }
    prefix_ = chosenWinePrefix();
    const bool machine32 = machineRuns32BitWine();
    if (needs32Bit(launch.plan.kind) && !machine32) {
        fail(missingRunnerMessage(Runner::Wine32, kind, prefix_.path.string()));
        return;
    }
    serverWaited_ = false;
    const PrefixStep step = prefixStep(prefix_, machine32);
    if (step == PrefixStep::Ready) {
        prefixReady();
        return;
    }
    if (step == PrefixStep::Remake) {
        // The old prefix goes aside at once and is removed in the background.
        const fs::path old = prefix_.path.string() + ".old-" + std::to_string(::getpid());
        std::error_code ec;
        fs::rename(prefix_.path, old, ec);
        if (ec) {
            fail("cannot set aside the Wine prefix " + prefix_.path.string() + ": " + ec.message());
            return;
        }
        std::cerr << "quendra: making the Wine prefix " << prefix_.path.string()
                  << " again, now that 32-bit Wine is installed\n";
        QProcess::startDetached(QStringLiteral("rm"), {QStringLiteral("-rf"), QStringLiteral("--"),
                                                       QString::fromStdString(old.string())});
    }
    std::error_code ec;
    fs::create_directories(prefix_.path.parent_path(), ec);
    showMaking();
    runStep(QStringLiteral("wineboot"), {QStringLiteral("-i")}, kMakeTimeoutMs, [this](bool) {
        // The registry is written when the server ends.
        runStep(QStringLiteral("wineserver"), {QStringLiteral("-w")}, kServerSaveMs, [this](bool) {
            if (dialog_) {
                dialog_->hide();
                dialog_->deleteLater();
            }
            if (!prefixIsMade(prefix_.path)) {
                fail("Wine could not make its prefix at " + prefix_.path.string());
                return;
            }
            prefixReady();
        });
    });
}

void WineRunner::showMaking() {
    dialog_ = new QProgressDialog(
        QStringLiteral("Preparing Wine for the disc's Windows programs. This happens once..."),
        QString(), 0, 0, window_);
    dialog_->setWindowTitle(QStringLiteral("Quendra CDROM"));
    dialog_->setCancelButton(nullptr);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
}

void WineRunner::prefixReady() {
    const WindowsLaunch& launch = queue_.front();
    if (needs32Bit(launch.plan.kind) && !prefixRuns32Bit(prefix_.path)) {
        fail(missingRunnerMessage(Runner::Wine32, describe(launch.plan.kind),
                                  prefix_.path.string()));
        return;
    }
    const auto letter = discDriveLetter(
        {prefixDriveLinks(prefix_.path), [own = prefix_.own](const std::string& target) {
             // Every letter of Quendra's own prefix is its own.
             return own || isOwnDriveFolder(target);
         }});
    if (!letter) {
        fail("every drive letter of the Wine prefix " + prefix_.path.string() + " is taken");
        return;
    }
    if (*letter != 'd' && !letterTold_) {
        letterTold_ = true;
        std::cerr << "quendra: drive D: of the Wine prefix " << prefix_.path.string()
                  << " is taken; the disc is drive " << driveName(*letter) << "\n";
    }
    driveReady(*letter);
}

void WineRunner::driveReady(char letter) {
    const WindowsLaunch& launch = queue_.front();
    const auto links = prefixDriveLinks(prefix_.path);
    const auto link = links.find(letter);
    const bool linked = link != links.end() && fs::path(link->second) == launch.drive;
    const bool cdrom = registryMarksCdrom(fileText(prefix_.path / "system.reg"), letter);
    if (linked && cdrom) {
        start(letter);
        return;
    }
    // A letter without a link serves no program yet: it may be set while a
    // server runs (as one does for a while after a prefix is made), as long as
    // the program starts under the next server.
    const bool running = wineServerRuns(prefix_.path);
    if (running && link != links.end()) {
        if (!serverWaited_) {
            serverWaited_ = true;
            runStep(QStringLiteral("wineserver"), {QStringLiteral("-w")}, kServerEndMs,
                    [this, letter](bool) { driveReady(letter); });
            return;
        }
        if (linked)
            fail("a program still runs in the Wine prefix " + prefix_.path.string() +
                 "; close it so that drive " + driveName(letter) +
                 " can become a CD-ROM drive, then start this one again");
        else
            fail("a program from another disc still runs in Wine drive " + driveName(letter) +
                 " (" + link->second + "); close it, then start this one again");
        return;
    }
    try {
        linkPrefixDrive(prefix_.path, letter, launch.drive);
    } catch (const Error& e) {
        fail(e.message());
        return;
    }
    // The type, label and serial take effect when the next server starts.
    const auto afterServer = [this, letter](bool) {
        if (!registryMarksCdrom(fileText(prefix_.path / "system.reg"), letter)) {
            fail("Wine did not record drive " + driveName(letter) + " as a CD-ROM drive");
            return;
        }
        start(letter);
    };
    if (cdrom) {
        if (running)
            runStep(QStringLiteral("wineserver"), {QStringLiteral("-w")}, kServerSaveMs,
                    afterServer);
        else
            start(letter);
        return;
    }
    QStringList add;
    for (const std::string& argument : wineCdromDriveArguments(letter))
        add << QString::fromStdString(argument);
    runStep(QStringLiteral("wine"), add, kRegistryTimeoutMs, [this, afterServer](bool) {
        runStep(QStringLiteral("wineserver"), {QStringLiteral("-w")}, kServerSaveMs, afterServer);
    });
}

void WineRunner::start(char letter) {
    const WindowsLaunch launch = std::move(queue_.front());
    queue_.pop_front();
    QStringList arguments;
    for (const std::string& argument : wineArguments(launch.plan, char(letter - 'a' + 'A')))
        arguments << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(QStringLiteral("wine"));
    process.setArguments(arguments);
    process.setWorkingDirectory(QString::fromStdString(launch.drive.string()));
    process.setProcessEnvironment(environment());
    if (!process.startDetached())
        failed_(launch.name, "wine failed to start");
    next();
}

void WineRunner::fail(const std::string& why) {
    const WindowsLaunch launch = std::move(queue_.front());
    queue_.pop_front();
    failed_(launch.name, why);
    next();
}

void WineRunner::runStep(const QString& program, const QStringList& arguments, int timeoutMs,
                         std::function<void(bool)> then) {
    auto* process = new QProcess(this);
    auto* timer = new QTimer(process);
    timer->setSingleShot(true);
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessEnvironment(environment());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto done = std::make_shared<bool>(false);
    const auto finish = [process, done, then](bool inTime) {
        if (*done)
            return;
        *done = true;
        process->deleteLater();
        then(inTime);
    };
    connect(process, &QProcess::finished, this, [finish] { finish(true); });
    connect(process, &QProcess::errorOccurred, this, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(false);
    });
    connect(timer, &QTimer::timeout, this, [process, finish] {
        process->kill();
        finish(false);
    });
    timer->start(timeoutMs);
    process->start();
}

QProcessEnvironment WineRunner::environment() const {
    QProcessEnvironment environment = launchEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), QString::fromStdString(prefix_.path.string()));
    // Nothing the disc's programs install lands in the user's menus.
    QString overrides = QStringLiteral("winemenubuilder.exe=d");
    if (const QString own = environment.value(QStringLiteral("WINEDLLOVERRIDES")); !own.isEmpty())
        overrides += QLatin1Char(';') + own;
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"), overrides);
    return environment;
}

} // namespace quendra
