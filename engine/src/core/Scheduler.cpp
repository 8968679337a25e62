/*
 * Runs per-frame update functions in priority order, then keyed timers. Callbacks may schedule and
 * unschedule while this goes on, so as long as updating_ is set the live lists are not resized:
 * new entries wait in the pending lists and dropped ones are only marked removed. The end of
 * update purges the marked entries and merges those that waited.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/MainThread.h"

namespace engine {


Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback cb, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    // A target and key name one live timer. Scheduling it again changes the interval alone; the
    // old callback, repeat count, delay and pause state stay.
    auto sameTimer = [&](const Timer& t) { return !t.removed && t.target == target && t.key == key; };
    for (auto* list : {&timers_, &pendingTimers_}) {
        auto it = std::find_if(list->begin(), list->end(), sameTimer);
        if (it != list->end()) {
            it->interval = interval;
            return;
        }
    }
    // Negative interval and delay become 0. Appending to timers_ during an update could move the
    // Timer that tickTimer holds by reference, hence the pending list.
    Timer t{target,          key,       std::move(cb), std::max(0.0f, interval),
            repeat,          std::max(0.0f, delay),    0.0f,
            delay > 0,       paused};
    (updating_ ? pendingTimers_ : timers_).push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    for (auto& t : timers_) {
        if (t.target == target && t.key == key) t.removed = true;
    }
    std::erase_if(pendingTimers_, [&](const Timer& t) { return t.target == target && t.key == key; });
    if (!updating_) purgeRemoved();
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const {
    for (const auto* list : {&timers_, &pendingTimers_}) {
        for (const auto& t : *list) {
            if (!t.removed && t.target == target && t.key == key) return true;
        }
    }
    return false;
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, Callback fn) {
    // One entry per target: a second call replaces the first, even with another priority.
    unscheduleUpdate(target);
    UpdateEntry e{target, priority, std::move(fn), paused, false};
    if (updating_) {
        pendingUpdates_.push_back(std::move(e));
        return;
    }
    // upper_bound keeps equal priorities in the order they came; lower numbers run first.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const UpdateEntry& u) { return p < u.priority; });
    updates_.insert(pos, std::move(e));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto& u : updates_) {
        if (u.target == target) u.removed = true;
    }
    std::erase_if(pendingUpdates_, [&](const UpdateEntry& u) { return u.target == target; });
    if (!updating_) purgeRemoved();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (auto& t : timers_) {
        if (t.target == target) t.removed = true;
    }
    std::erase_if(pendingTimers_, [&](const Timer& t) { return t.target == target; });
    // Also purges the timers marked above, when no update is running.
    unscheduleUpdate(target);
}

void Scheduler::pauseTarget(Ref* target) {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& t : *list) {
            if (t.target == target) t.paused = true;
        }
    }
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& u : *list) {
            if (u.target == target) u.paused = true;
        }
    }
}

void Scheduler::resumeTarget(Ref* target) {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& t : *list) {
            if (t.target == target) t.paused = false;
        }
    }
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& u : *list) {
            if (u.target == target) u.paused = false;
        }
    }
}

bool Scheduler::isTargetPaused(Ref* target) const {
    for (const auto* list : {&timers_, &pendingTimers_}) {
        for (const auto& t : *list) {
            // The first live entry answers for the target; with no entry the result is false.
            if (t.target == target && !t.removed) return t.paused;
        }
    }
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (const auto& u : *list) {
            if (u.target == target && !u.removed) return u.paused;
        }
    }
    return false;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    engine::performFunctionInMainThread(std::move(fn));
}

void Scheduler::tickTimer(Timer& t, float dt) {
    auto fire = [&](float elapsed) {
        RefGuard guard(t.target);
        Callback cb = t.cb;  // the callback may reschedule and replace t.cb
        cb(elapsed);
    };
    // Runs before the callback, so repeat 2 gives three firings, and on the last one the timer is
    // already removed and its key can be scheduled anew from inside the callback.
    auto spendOne = [&]() {
        if (t.repeat == kRepeatForever) return;
        if (t.repeat == 0) {
            t.removed = true;
        } else {
            --t.repeat;
        }
    };

    t.elapsed += dt;
    if (t.useDelay) {
        if (t.elapsed < t.delay) return;
        const float delay = t.delay;
        // The rest counts towards the first interval: a delay of 1 reached at 1.3 keeps 0.3. The
        // callback gets the delay, not the time that passed.
        t.elapsed -= delay;
        t.useDelay = false;
        spendOne();
        fire(delay);
        return;
    }
    // An interval of 0 fires once per update with all the elapsed time, and the break below ends
    // the loop. With interval 0.5 and 1.2 elapsed, the timer fires twice with 0.5 and keeps 0.2.
    const float interval = t.interval > 0 ? t.interval : t.elapsed;
    // A long frame catches up on every interval it covered, one firing each.
    while (!t.removed && !t.paused && t.elapsed >= interval) {
        t.elapsed -= interval;
        spendOne();
        fire(interval);
        if (t.elapsed <= 0.0f || t.interval <= 0) break;
    }
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    updating_ = true;
    // Runs with updating_ set, so timers scheduled by the queued functions first tick in the next
    // update.
    drainMainThreadQueue();

    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].removed || updates_[i].paused) continue;
        // Keeps the target alive should its own callback drop the last reference.
        RefGuard guard(updates_[i].target);
        Callback cb = updates_[i].cb;
        cb(dt);
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].removed || timers_[i].paused) continue;
        tickTimer(timers_[i], dt);
    }

    updating_ = false;
    purgeRemoved();
    for (auto& t : pendingTimers_) timers_.push_back(std::move(t));
    pendingTimers_.clear();
    for (auto& u : pendingUpdates_) {
        auto pos = std::upper_bound(updates_.begin(), updates_.end(), u.priority,
                                    [](int p, const UpdateEntry& e) { return p < e.priority; });
        updates_.insert(pos, std::move(u));
    }
    pendingUpdates_.clear();
}

bool Scheduler::hasFrameUpdates() const {
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (const auto& u : *list) {
            if (!u.removed && !u.paused) return true;
        }
    }
    return false;
}

float Scheduler::secondsToNextTimer() const {
    float soonest = std::numeric_limits<float>::infinity();
    for (const auto* list : {&timers_, &pendingTimers_}) {
        for (const auto& t : *list) {
            if (t.removed || t.paused) continue;
            const float due = t.useDelay ? t.delay : t.interval;
            soonest = std::min(soonest, std::max(0.0f, due - t.elapsed));
        }
    }
    // At time scale 0.5, a timer with 2 seconds left is due in 4 real seconds; at scale 0 it is
    // never due, hence infinity.
    return timeScale_ > 0 ? soonest / timeScale_ : std::numeric_limits<float>::infinity();
}

void Scheduler::purgeRemoved() {
    std::erase_if(timers_, [](const Timer& t) { return t.removed; });
    std::erase_if(updates_, [](const UpdateEntry& u) { return u.removed; });
}

}  // namespace engine
