#include "PatternRandom.h"

#include <atomic>
#include <cassert>
#include <ctime>

namespace {

std::atomic<PatternRandomSource> g_source{nullptr};

int processorTime(int n) {
    const std::clock_t t = std::clock();
    // clock() reports -1 when the processor time is unavailable; 0 is then the
    // honest answer rather than a negative "random" value.
    if (t < 0) return 0;
    return static_cast<int>(t % n);
}

int alwaysZero(int) { return 0; }

}  // namespace

int Random(int n) {
    assert(n > 0);
    const PatternRandomSource source = g_source.load(std::memory_order_relaxed);
    const int v = source ? source(n) : processorTime(n);
    assert(v >= 0 && v < n);
    return v;
}

void PatternSetRandomSource(PatternRandomSource source) {
    g_source.store(source, std::memory_order_relaxed);
}

void PatternSetFixedRandom(bool fixed) { PatternSetRandomSource(fixed ? alwaysZero : nullptr); }
