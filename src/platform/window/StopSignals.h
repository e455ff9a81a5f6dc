#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>

namespace quendra {

// Ctrl+C in a terminal (SIGINT), `kill` (SIGTERM) and the end of the session
// (SIGHUP) end the program the way its Exit does. A signal handler may do
// next to nothing, so it only writes the signal's number into a pipe; the
// event loop reads it and calls `onStop` on the user-interface thread.
// Installed before the sound starts, the handlers are in place before anything
// else could claim these signals.
//
// A signal that arrives while the program is already ending has its default
// effect, so a second Ctrl+C ends a program that hangs. A signal ignored when
// the program started (`nohup`) stays ignored. One instance at a time.
class StopSignals : public QObject {
  public:
    StopSignals();
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Called once, for the first stop signal.
    std::function<void()> onStop;

  private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
    bool stopping_ = false;
};

} // namespace quendra
