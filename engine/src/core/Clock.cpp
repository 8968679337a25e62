/*
 * Gives a tick count, seconds and wall time, all derived from one count of microseconds. The count
 * comes from the steady clock or, in manual mode, moves only through advance.
 */
#include "engine/Clock.h"

#include <chrono>

namespace engine {

namespace {
using SteadyClock = std::chrono::steady_clock;
const SteadyClock::time_point kStart = SteadyClock::now();

int64_t wallNowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

// The offset is taken once, so later changes of the system clock do not make wallMs jump.
Clock::Clock() : wallAtStartMicros_(wallNowMicros() - realMicros()) {}

int64_t Clock::realMicros() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - kStart)
        .count();
}

int64_t Clock::nowMs() const {
    const int64_t micros = isManual() ? manualMicros_.load(std::memory_order_acquire)
                                      : realMicros();
    // For example, 2500 microseconds give 2 + 1 = 3.
    return micros / 1000 + 1;  // +1 keeps the tick count away from 0
}

double Clock::nowSeconds() const {
    const int64_t micros = isManual() ? manualMicros_.load(std::memory_order_acquire)
                                      : realMicros();
    return static_cast<double>(micros) / 1e6;
}

int64_t Clock::wallMs() const {
    const int64_t micros = isManual() ? manualMicros_.load(std::memory_order_acquire)
                                      : realMicros();
    return (wallAtStartMicros_ + micros) / 1000;
}

void Clock::setManual(bool manual) {
    if (manual == isManual()) return;
    // Manual time goes on from the present real time. The count is stored before the flag, so the
    // mode does not begin with an old count.
    if (manual) manualMicros_.store(realMicros(), std::memory_order_release);
    // Leaving manual mode jumps back to real time; only tests do that.
    manual_.store(manual, std::memory_order_release);
}

void Clock::advance(double seconds) {
    if (!isManual() || seconds <= 0) return;
    // Adding 0.5 rounds to the nearest microsecond: 0.0166667 seconds add 16667.
    manualMicros_.fetch_add(static_cast<int64_t>(seconds * 1e6 + 0.5), std::memory_order_acq_rel);
}

}  // namespace engine
