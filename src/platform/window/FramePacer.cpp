#include "platform/window/FramePacer.h"

#include "gfx/DXTimer.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace quendra {

FramePacer::FramePacer(TDXTimer& timer, std::function<void(bool)> activation,
                       std::function<QScreen*()> screen, int fps, QObject* parent)
    : QObject(parent), timer_(timer), activation_(std::move(activation)),
      screen_(std::move(screen)), fps_(fps) {
    tick_.setSingleShot(true);
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, &FramePacer::pass);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                setApplicationActive(state == Qt::ApplicationActive);
            });
    clock_.start();
}

void FramePacer::start() {
    setApplicationActive(qGuiApp->applicationState() == Qt::ApplicationActive);
}

double FramePacer::framesPerSecond() const {
    if (fps_ > 0)
        return fps_;
    QScreen* screen = screen_ ? screen_() : nullptr;
    double rate = screen ? screen->refreshRate() : 0;
    return rate > 0 ? rate : 60;
}

void FramePacer::setApplicationActive(bool active) {
    activation_(active);
    bool run = active || !timer_.ActiveOnly();
    if (run == running_)
        return;
    running_ = run;
    if (running_) {
        // The screen may have changed while the window was in the background.
        periodMs_ = 1000.0 / framesPerSecond();
        nextDueMs_ = double(clock_.nsecsElapsed()) / 1e6;
        schedule();
    } else {
        tick_.stop();
    }
}

void FramePacer::schedule() {
    double now = double(clock_.nsecsElapsed()) / 1e6;
    nextDueMs_ += periodMs_;
    // After a slow frame the missed slots are dropped, not caught up with.
    if (nextDueMs_ < now)
        nextDueMs_ = now + periodMs_;
    // At least 1 ms, so a late frame never turns into a zero-interval spin.
    tick_.start(std::max(1, int(std::lround(nextDueMs_ - now))));
}

void FramePacer::pass() {
    timer_.idle(clock_.elapsed());
    // The frame may have deactivated the application (a dialog, a launch).
    if (running_)
        schedule();
}

} // namespace quendra
