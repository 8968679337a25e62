#include "PatternGuard.h"

namespace {
std::mutex& thinkMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

PatternThinkGuard::PatternThinkGuard() : lock_(thinkMutex()) {}
