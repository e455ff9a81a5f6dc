#pragma once

#include "common/TimerHost.h"

#include <QElapsedTimer>
#include <QObject>

#include <map>

class QTimer;

namespace quendra {

// Message-loop timers of the window: Qt single-shot timers on the
// user-interface thread, and a steady clock.
class QtTimerHost : public QObject, public TimerHost {
  public:
    QtTimerHost();
    ~QtTimerHost() override;

    int64_t nowMs() const override { return clock_.elapsed(); }
    TimerId schedule(int64_t delayMs, std::function<void()> callback) override;
    void cancel(TimerId id) override;

  private:
    QElapsedTimer clock_;
    TimerId nextId_ = 1;
    std::map<TimerId, QTimer*> timers_;
};

} // namespace quendra
