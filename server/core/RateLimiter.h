#pragma once
// Token bucket: `perSecond` messages on average, bursts of up to `burst`.
// A rate of 0 turns the limit off. Time comes from the caller, so the
// event loop reads the clock once per read and tests can drive it.
#include <algorithm>
#include <chrono>

namespace server {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst, Clock::time_point now)
        : perSecond_(perSecond), burst_(std::max(burst, 1.0)), tokens_(burst_), last_(now) {}

    // Takes one token; false when none is left.
    bool take(Clock::time_point now) {
        if (perSecond_ <= 0) return true;
        std::chrono::duration<double> gone = now - last_;
        last_ = now;
        tokens_ = std::min(burst_, tokens_ + gone.count() * perSecond_);
        if (tokens_ < 1.0) return false;
        tokens_ -= 1.0;
        return true;
    }

  private:
    double perSecond_;
    double burst_;
    double tokens_;
    Clock::time_point last_;
};

}  // namespace server
