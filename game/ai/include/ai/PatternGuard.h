#pragma once
// The pattern engine keeps its working state in process-wide arrays, so at
// most one think (or table build) may run at a time. Every entry point that
// touches that state holds this guard for its whole run; a second think
// started meanwhile waits for the first. The guard may be taken again on the
// same thread, so a caller can hold it across a whole think (setting
// `Number`, the engine, the fallback) while the engine takes it once more.

#include <mutex>

class PatternThinkGuard {
  public:
    PatternThinkGuard();
    PatternThinkGuard(const PatternThinkGuard&) = delete;
    PatternThinkGuard& operator=(const PatternThinkGuard&) = delete;

  private:
    std::lock_guard<std::recursive_mutex> lock_;
};
