#pragma once

#include <QPointer>
#include <QSocketNotifier>

#include <functional>

namespace quendra {

// Ctrl+C in a terminal (SIGINT), `kill` (SIGTERM) and the end of the session
// (SIGHUP) end the program the way its Exit does. A signal handler may do
// next to nothing, so it only writes the signal's number into a pipe; the
// event loop reads it and calls the stop action on the user-interface thread.
// Made first thing, before the disc opens and Qt starts, the handlers are in
// place before anything else could claim these signals, and a signal that
// comes before any event loop runs waits in the pipe: none is lost at any
// point of start-up.
//
// A signal that arrives while the program is already ending has its default
// effect, so a second Ctrl+C ends a program that hangs. A signal ignored when
// the program started (`nohup`) stays ignored. One instance at a time.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // From now on the event loops of the application (which must exist) call
    // `onStop` once, for the first stop signal, also one that came before.
    // The listening ends with the application.
    void listen(std::function<void()> onStop);

  private:
    void readPipe();

    std::function<void()> onStop_;
    QPointer<QSocketNotifier> notifier_;
    bool stopping_ = false;
};

} // namespace quendra
