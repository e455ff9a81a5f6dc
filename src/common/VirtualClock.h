#pragma once

#include "common/TimerHost.h"

#include <map>
#include <utility>

namespace quendra {

// The headless driver's clock: time moves only when told to, and the timers
// that fall due fire in time order (ties in the order they were scheduled).
class VirtualClock : public TimerHost {
  public:
    int64_t nowMs() const override { return now_; }
    TimerId schedule(int64_t delayMs, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    // Moves the clock forward by `ms`, firing every timer due up to the new time.
    void advance(int64_t ms);

  private:
    int64_t now_ = 0;
    TimerId nextId_ = 1;
    // Keyed by (due time, id) so that equal times keep scheduling order.
    std::map<std::pair<int64_t, TimerId>, std::function<void()>> due_;
};

} // namespace quendra
