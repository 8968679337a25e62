#pragma once
// Timers and per-frame updates, keyed by target.
//
// A frame runs, in this order: the functions posted from other threads
// (performFunctionInMainThread), the per-frame updates by priority (lower
// first, equal priorities in the order they were scheduled), then the timers
// in the order they were scheduled. Work scheduled or unscheduled during a
// frame takes effect safely: a removed entry never fires again, a new one
// starts with the next frame. The target of a callback is retained for the
// length of the call.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    Scheduler();
    ~Scheduler();

    // Fires after `delay` seconds, then every `interval` seconds (every frame
    // when interval is 0), `repeat` more times (kRepeatForever: until
    // unscheduled). Scheduling an existing (target, key) again updates its
    // interval instead of adding a second timer.
    void schedule(Callback cb, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback cb, Ref* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(cb), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, Ref* target) const;

    // Per-frame update of a target: fn(dt) every frame.
    void scheduleUpdate(Ref* target, int priority, bool paused, Callback fn);
    void unscheduleUpdate(Ref* target);

    // Removes every timer and the update of the target.
    void unscheduleAllForTarget(Ref* target);
    // Pauses or resumes what the target has scheduled; new work takes the
    // paused flag its caller gives.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    // True when the target has scheduled work and it is paused.
    bool isTargetPaused(Ref* target) const;

    // Time scale applied to dt (1 by default).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Thread-safe: runs fn on the main thread at the start of a later frame.
    void performFunctionInMainThread(std::function<void()> fn);

    void update(float dt);

    // For a host that sleeps while nothing is due: whether some per-frame
    // update runs every frame, and the seconds until the next timer fires
    // (infinity when none will; time scale included).
    bool hasFrameUpdates() const;
    float secondsToNextTimer() const;

private:
    struct Timer {
        Ref* target;
        std::string key;
        Callback cb;
        float interval;
        unsigned repeat;  // remaining extra firings after the first
        float delay;
        float elapsed = 0;
        bool useDelay;
        bool paused;
        bool removed = false;
    };
    struct UpdateEntry {
        Ref* target;
        int priority;
        Callback cb;
        bool paused;
        bool removed = false;
    };

    void tickTimer(Timer& t, float dt);
    void purgeRemoved();

    std::vector<Timer> timers_;
    std::vector<UpdateEntry> updates_;
    std::vector<Timer> pendingTimers_;
    std::vector<UpdateEntry> pendingUpdates_;
    bool updating_ = false;
    float timeScale_ = 1.0f;
};

}  // namespace engine
