#pragma once

#include <cstdint>
#include <functional>

namespace quendra {

// Where the core's message-loop timers come from: Qt's timers in the window,
// a virtual clock in the headless driver, so that timing there is exact.
class TimerHost {
  public:
    using TimerId = uint64_t;

    virtual ~TimerHost() = default;

    // Milliseconds on a steady clock.
    virtual int64_t nowMs() const = 0;

    // Calls `callback` once, `delayMs` from now, on the user-interface thread.
    virtual TimerId schedule(int64_t delayMs, std::function<void()> callback) = 0;

    // Forgets a scheduled call; an id that already fired or is unknown is ignored.
    virtual void cancel(TimerId id) = 0;
};

// A message-loop timer as the forms use them: `Interval` ms between ticks
// while `Enabled`; switching it on starts counting from that moment.
class IntervalTimer {
  public:
    explicit IntervalTimer(TimerHost& host, int64_t interval = 1000);
    ~IntervalTimer();
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;

    int64_t Interval() const { return interval_; }
    void setInterval(int64_t ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool value);

    std::function<void()> OnTimer;

  private:
    void arm();
    void fire();

    TimerHost& host_;
    int64_t interval_;
    bool enabled_ = false;
    TimerHost::TimerId pending_ = 0;
    bool armed_ = false;
};

} // namespace quendra
