/*
 * Runs the frame timer's state changes and its ticks. Enabling, switching ActiveOnly or activation
 * only marks a restart, and the next idle pass takes its time as the new base. Each pass at least
 * one interval past the last tick fires OnTimer with the whole intervals elapsed, and recounts the
 * rate once a second or more has gone by.
 */
#include "gfx/DXTimer.h"

#include <algorithm>
#include <cstdint>

namespace quendra {

void TDXTimer::setEnabled(bool value) {
    if (value == enabled_)
        return;
    enabled_ = value;
    if (enabled_)
        restart();
}

void TDXTimer::setActiveOnly(bool value) {
    if (value == activeOnly_)
        return;
    bool was = Ticking();
    activeOnly_ = value;
    // Only a change from paused to ticking restarts; a timer already ticking keeps its base.
    if (!was && Ticking())
        restart();
}

void TDXTimer::setApplicationActive(bool active) {
    if (active == appActive_)
        return;
    bool was = Ticking();
    appActive_ = active;
    if (!was && Ticking())
        restart();
    // Copied first: a handler may replace or clear the event.
    auto handler = active ? OnActivate : OnDeactivate;
    if (handler)
        handler();
}

void TDXTimer::idle(int64_t nowMs) {
    if (!Ticking())
        return;
    if (restartPending_) {
        restartPending_ = false;
        lastTick_ = nowMs;
        rateStart_ = nowMs;
        frames_ = 0;
    }
    int64_t sinceTick = nowMs - lastTick_;
    if (sinceTick < interval_)
        return;
    lastTick_ = nowMs;
    // Interval 16 and 50 ms since the tick give lag 3; a zero interval divides by 1, so lag is the
    // milliseconds elapsed.
    int64_t lag = sinceTick / std::max<int64_t>(1, interval_);
    int lagCount = int(std::clamp<int64_t>(lag, 1, INT32_MAX));
    ++frames_;
    int64_t sinceRate = nowMs - rateStart_;
    if (sinceRate >= 1000) {
        // Rounded to nearest: 61 frames over 1010 ms give (61000 + 505) / 1010 = 60.
        frameRate_ = int((frames_ * 1000 + sinceRate / 2) / sinceRate);
        frames_ = 0;
        rateStart_ = nowMs;
    }
    // Copied first: the frame may switch the timer off or drop the event.
    auto handler = OnTimer;
    if (handler)
        handler(lagCount);
}

} // namespace quendra
