#pragma once

#include "launch/LaunchPlan.h"
#include "platform/launch/WinePrefix.h"

#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QProgressDialog;
class QWidget;

namespace quendra {

// A Windows program of the disc, to start with the disc as a CD-ROM drive.
struct WindowsLaunch {
    // The name the disc gave, for what the user is told.
    std::string name;
    // What it is and its path on the disc.
    LaunchPlan plan;
    // The folder the drive stands for, holding the disc's files and its label
    // files.
    std::filesystem::path drive;
};

// Starts the disc's Windows programs through Wine, one after another, never
// waiting on the frame loop. Before the first one Quendra's own prefix is made
// (see WinePrefix.h) with a progress dialog; then the disc becomes a CD-ROM
// drive of the prefix (D:, or the first free letter of a prefix the user
// named, said once on stderr), its type written to the prefix's registry, and
// the program starts there in the drive's root. Wine reads a drive's type,
// label and serial as its server starts, so the drive only changes while no
// server runs for the prefix: a server still running for a program of another
// disc is waited for a few seconds, then the launch is refused with a message
// rather than the drive changed under that program.
class WineRunner : public QObject {
  public:
    using Failed = std::function<void(const std::string& name, const std::string& why)>;
    WineRunner(QWidget* window, Failed failed);
    ~WineRunner() override;

    void run(WindowsLaunch launch);

  private:
    void next();
    void prefixReady();
    void driveReady(char letter);
    void start(char letter);
    void fail(const std::string& why);
    // Runs `program` with the prefix's environment, then `then` with whether
    // it ended within `timeoutMs` (it is ended otherwise).
    void runStep(const QString& program, const QStringList& arguments, int timeoutMs,
                 std::function<void(bool)> then);
    QProcessEnvironment environment() const;
    void showMaking();

    QPointer<QWidget> window_;
    Failed failed_;
    std::deque<WindowsLaunch> queue_;
    bool busy_ = false;
    WinePrefix prefix_;
    bool serverWaited_ = false;
    bool letterTold_ = false;
    QPointer<QProgressDialog> dialog_;
};

} // namespace quendra
