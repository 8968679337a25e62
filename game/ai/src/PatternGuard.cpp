/*
 * Serialises thinks on one process-wide mutex, which its holder may lock again.
 */
#include "ai/PatternGuard.h"

namespace {
std::recursive_mutex& thinkMutex() {
    static std::recursive_mutex m;
    return m;
}
}  // namespace

PatternThinkGuard::PatternThinkGuard() : lock_(thinkMutex()) {}
