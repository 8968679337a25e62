// Think times of the strong levels 4 to 7 and of a hint (a level-7 think for
// the side to move) over the position suite: median and worst per level,
// each position timed on its own, with the number of heap allocations made
// during the thinks (this executable counts every operator new). Chance is
// fixed at 0, which refuses the loosest searches and so times the longest
// path through the decision.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "PositionSuite.h"
#include "ai/AIHighLevel.h"
#include "ai/Random.h"
#include "AllocationCounter.h"
#include "ai/Think.h"

using allocation_counter::allocations;
using allocation_counter::counting;

namespace {

const std::vector<SuitePosition>& suite() {
    static const std::vector<SuitePosition> positions = loadDefaultPositionSuite();
    return positions;
}

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The fastest of `repeats` thinks of `level` on each position, as the match
// side runs them (last stone from the position, fallback included).
std::vector<double> timeLevel(int level, int repeats, long& allocations) {
    std::vector<double> times;
    allocations = 0;
    for (const SuitePosition& position : suite()) {
        const SuiteLastStone last = suiteLastStone(position);
        double best = 1e300;
        for (int r = 0; r < repeats; ++r) {
            SuitePosition copy = position;
            allocations = 0;
            counting = true;
            const auto start = Clock::now();
            benchmark::DoNotOptimize(
                runThink(level, last.column, last.row, last.colour, copy.board));
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            counting = false;
            allocations += allocations;
            best = std::min(best, ms);
        }
        times.push_back(best);
    }
    return times;
}

// 1 when the counter sees an allocation made while it counts.
double counterWorks() {
    allocations = 0;
    counting = true;
    std::vector<int>* probe = new std::vector<int>();
    counting = false;
    delete probe;
    return allocations == 1 ? 1 : 0;
}

void report(benchmark::State& state, const std::vector<double>& ms, long allocations) {
    state.counters["counter_works"] = counterWorks();
    state.counters["median_ms"] = median(ms);
    state.counters["worst_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    state.counters["positions"] = static_cast<double>(ms.size());
    state.counters["allocations"] = static_cast<double>(allocations);
}

void BM_PatternLevel(benchmark::State& state) {
    setRandomFixed(true);
    initdat();
    std::vector<double> ms;
    long allocations = 0;
    for (auto _ : state) ms = timeLevel(static_cast<int>(state.range(0)), 10, allocations);
    report(state, ms, allocations);
}
BENCHMARK(BM_PatternLevel)->DenseRange(4, 7)->Iterations(1)->Unit(benchmark::kMillisecond);

// A hint runs the level-7 think for the human side, whichever colour it
// has; the engine reads the board the same way, so this is the level-7 think
// with chance left to the processor clock, as in play.
void BM_Hint(benchmark::State& state) {
    setRandomFixed(false);
    initdat();
    std::vector<double> ms;
    long allocations = 0;
    for (auto _ : state) ms = timeLevel(7, 10, allocations);
    report(state, ms, allocations);
}
BENCHMARK(BM_Hint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
