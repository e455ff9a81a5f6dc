#include "common/TimerHost.h"

#include <algorithm>

namespace quendra {

IntervalTimer::IntervalTimer(TimerHost& host, int64_t interval)
    : host_(host), interval_(interval) {}

IntervalTimer::~IntervalTimer() {
    if (armed_)
        host_.cancel(pending_);
}

void IntervalTimer::setInterval(int64_t ms) {
    if (ms == interval_)
        return;
    interval_ = ms;
    if (enabled_)
        arm();
}

void IntervalTimer::setEnabled(bool value) {
    if (value == enabled_)
        return;
    enabled_ = value;
    if (enabled_) {
        arm();
    } else if (armed_) {
        host_.cancel(pending_);
        armed_ = false;
    }
}

void IntervalTimer::arm() {
    if (armed_)
        host_.cancel(pending_);
    // An interval of 0 does not tick at all, as with the window system's timers.
    armed_ = interval_ > 0;
    if (armed_)
        pending_ = host_.schedule(std::max<int64_t>(interval_, 1), [this] { fire(); });
}

void IntervalTimer::fire() {
    armed_ = false;
    if (!enabled_)
        return;
    arm();
    if (OnTimer)
        OnTimer();
}

} // namespace quendra
