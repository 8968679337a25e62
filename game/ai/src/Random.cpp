/*
 * Takes processor clock ticks modulo n, or 0 while the fixed switch is on; calls within one tick
 * repeat their value.
 */
#include "ai/Random.h"

#include <atomic>
#include <cassert>
#include <ctime>

namespace {
std::atomic<bool> g_randomFixed{false};
}

int Random(int n) {
    assert(n > 0);
    if (g_randomFixed.load(std::memory_order_relaxed)) return 0;
    return static_cast<int>(std::clock() % n);
}

void setRandomFixed(bool fixed) {
    g_randomFixed.store(fixed, std::memory_order_relaxed);
}
bool isRandomFixed() {
    return g_randomFixed.load(std::memory_order_relaxed);
}
