/*
 * Runs each scheduled callback once from its own precise single-shot QTimer, kept in a map under a
 * rising id so that it can be cancelled.
 */
#include "platform/window/QtTimerHost.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace quendra {

QtTimerHost::QtTimerHost() {
    clock_.start();
}

QtTimerHost::~QtTimerHost() {
    for (auto& [id, timer] : timers_)
        delete timer;
}

TimerHost::TimerId QtTimerHost::schedule(int64_t delayMs, std::function<void()> callback) {
    TimerId id = nextId_++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timers_[id] = timer;
    connect(timer, &QTimer::timeout, this, [this, id, callback = std::move(callback)] {
        // The timer is removed before the callback runs, so the callback may schedule or cancel
        // freely; deleteLater is used because the timer is still emitting.
        cancel(id);
        callback();
    });
    timer->start(int(std::clamp<int64_t>(delayMs, 0, std::numeric_limits<int>::max())));
    return id;
}

void QtTimerHost::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

} // namespace quendra
