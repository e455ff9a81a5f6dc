#include "common/VirtualClock.h"

#include <algorithm>

namespace quendra {

TimerHost::TimerId VirtualClock::schedule(int64_t delayMs, std::function<void()> callback) {
    TimerId id = nextId_++;
    due_.emplace(std::make_pair(now_ + std::max<int64_t>(delayMs, 0), id), std::move(callback));
    return id;
}

void VirtualClock::cancel(TimerId id) {
    for (auto it = due_.begin(); it != due_.end(); ++it) {
        if (it->first.second == id) {
            due_.erase(it);
            return;
        }
    }
}

void VirtualClock::advance(int64_t ms) {
    const int64_t target = now_ + std::max<int64_t>(ms, 0);
    while (!due_.empty() && due_.begin()->first.first <= target) {
        auto node = due_.extract(due_.begin());
        now_ = node.key().first;
        node.mapped()();
    }
    now_ = target;
}

} // namespace quendra
