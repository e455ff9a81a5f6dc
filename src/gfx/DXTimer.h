#pragma once

#include <cstdint>
#include <functional>

namespace quendra {

// The frame timer. It has no clock of its own: whoever runs the idle loop
// (the window's frame pacer, or the headless driver's virtual clock) calls
// idle() with the time, so frames are paced by the caller and timing in tests
// is exact. Defaults are those of the main form's timer.
class TDXTimer {
  public:
    int64_t Interval() const { return interval_; }
    void setInterval(int64_t ms) { interval_ = ms; }

    bool Enabled() const { return enabled_; }
    // true starts ticking at the next idle pass (once the application is
    // active, with ActiveOnly); false stops. The current value again does nothing.
    void setEnabled(bool value);

    bool ActiveOnly() const { return activeOnly_; }
    void setActiveOnly(bool value);

    // Frames per second over the last full second of ticking; 0 until then.
    int FrameRate() const { return frameRate_; }

    // Whether idle passes currently produce ticks.
    bool Ticking() const { return enabled_ && (!activeOnly_ || appActive_); }

    std::function<void(int lagCount)> OnTimer;
    std::function<void()> OnActivate;
    std::function<void()> OnDeactivate;

    // One pass of the application's idle loop at `nowMs` (a steady clock).
    void idle(int64_t nowMs);

    // The application became active or inactive. Fires OnActivate or
    // OnDeactivate on every change, enabled or not; with ActiveOnly, ticking
    // pauses while inactive and resumes on activation.
    void setApplicationActive(bool active);

  private:
    void restart() { restartPending_ = true; }

    int64_t interval_ = 0;
    bool enabled_ = false;
    bool activeOnly_ = true;
    bool appActive_ = false;
    // Set when ticking (re)starts: the next idle pass takes its time as the
    // last tick, so neither a pause nor the first frame counts as lag.
    bool restartPending_ = true;
    int64_t lastTick_ = 0;
    int64_t rateStart_ = 0;
    int64_t frames_ = 0;
    int frameRate_ = 0;
};

} // namespace quendra
