#pragma once
// The one clock of the engine: frame time, timers, actions and wall-clock
// readings all come from here, so a test (or the headless shell) can drive
// time by hand instead of waiting for it.
//
// Thread-safe: worker threads may read it; only the main thread advances it.

#include <atomic>
#include <cstdint>

namespace engine {

class Clock {
public:
    static Clock& instance();

    // Monotonic milliseconds since the clock started; never 0.
    int64_t nowMs() const;
    // Monotonic seconds since the clock started.
    double nowSeconds() const;
    // Milliseconds since the Unix epoch. In manual mode it moves with the
    // virtual time, starting from the real time at the switch.
    int64_t wallMs() const;

    // Manual mode: time stands still until advance() moves it.
    void setManual(bool manual);
    bool isManual() const { return manual_.load(std::memory_order_acquire); }
    void advance(double seconds);

private:
    Clock();
    int64_t realMicros() const;

    std::atomic<bool> manual_{false};
    std::atomic<int64_t> manualMicros_{0};  // virtual monotonic time
    int64_t wallAtStartMicros_ = 0;
};

}  // namespace engine
