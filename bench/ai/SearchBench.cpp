// Think times of computer levels 1 to 3 over the position suite (median and
// worst per level, each position timed on its own), the game's level-3
// search against the plain whole-board one, and the rule checks handCut and
// IsWin per call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "PlainSearch.h"
#include "PositionSuite.h"
#include "ai/AIHigh.h"
#include "ai/Think.h"
#include "board/GameGlobals.h"
#include "board/PlayUIBase.h"

namespace {

const std::vector<SuitePosition>& suite() {
    static const std::vector<SuitePosition> positions = loadDefaultPositionSuite();
    return positions;
}

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times `think` on every position `repeats` times and keeps the fastest
// run of each position.
template <typename Think>
std::vector<double> timePerPosition(int repeats, Think think) {
    std::vector<double> times;
    for (const SuitePosition& position : suite()) {
        double best = 1e300;
        for (int r = 0; r < repeats; ++r) {
            SuitePosition copy = position;
            const auto start = Clock::now();
            think(copy);
            best = std::min(best, millisSince(start));
        }
        times.push_back(best);
    }
    return times;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void reportTimes(benchmark::State& state, const std::vector<double>& ms, const char* prefix = "") {
    const std::string p(prefix);
    state.counters[p + "median_ms"] = median(ms);
    state.counters[p + "worst_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    state.counters["positions"] = static_cast<double>(ms.size());
}

void BM_Level(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::vector<double> ms;
    for (auto _ : state) {
        ms = timePerPosition(level == 3 ? 5 : 20, [&](SuitePosition& p) {
            const SuiteLastStone last = suiteLastStone(p);
            benchmark::DoNotOptimize(runThink(level, last.column, last.row, last.colour, p.board));
        });
    }
    reportTimes(state, ms);
}
BENCHMARK(BM_Level)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole-board search once per position; the game's one five times.
void BM_Level3PlainAgainstFast(benchmark::State& state) {
    std::vector<double> plain, fast;
    int mismatches = 0;
    for (auto _ : state) {
        plain = timePerPosition(1, [](SuitePosition& p) {
            AIPoint point;
            benchmark::DoNotOptimize(plainAIHigh(point, kAIHighDepth, p.board));
        });
        fast = timePerPosition(5, [](SuitePosition& p) {
            AIPoint point;
            benchmark::DoNotOptimize(AIHigh(point, kAIHighDepth, p.board));
        });
        for (const SuitePosition& position : suite()) {
            SuitePosition a = position, b = position;
            AIPoint pa, pb;
            plainAIHigh(pa, kAIHighDepth, a.board);
            AIHigh(pb, kAIHighDepth, b.board);
            mismatches += !(pa == pb);
        }
    }
    reportTimes(state, plain, "plain_");
    reportTimes(state, fast, "fast_");
    double plainSum = 0, fastSum = 0;
    std::vector<double> ratios;
    for (size_t i = 0; i < plain.size(); ++i) {
        plainSum += plain[i];
        fastSum += fast[i];
        ratios.push_back(plain[i] / fast[i]);
    }
    state.counters["speedup_total"] = plainSum / fastSum;
    state.counters["speedup_median"] = median(ratios);
    state.counters["speedup_least"] =
        ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["answer_mismatches"] = mismatches;
}
BENCHMARK(BM_Level3PlainAgainstFast)->Iterations(1)->Unit(benchmark::kMillisecond);

// A cell of a suite position that a rule check is timed on.
struct Probe {
    size_t position;
    int x, y;
};

std::vector<Probe> probes(bool emptyCells) {
    std::vector<Probe> found;
    for (size_t i = 0; i < suite().size(); ++i) {
        for (int flat = 0; flat < kBoardCells; ++flat) {
            const bool empty = suite()[i].board[flat / 15][flat % 15] == kEmptyCell;
            if (empty == emptyCells) found.push_back(Probe{i, flat / 15, flat % 15});
        }
    }
    return found;
}

// One call of `check` per iteration, cycling through `cells`, with the
// position of each cell on the shared board.
template <typename Check>
void timeRuleCheck(benchmark::State& state, const std::vector<Probe>& cells, Check check) {
    auto& board = PlayUIBase::m_iPositionPiece;
    size_t next = 0;
    size_t loaded = SIZE_MAX;
    for (auto _ : state) {
        const Probe& p = cells[next];
        if (p.position != loaded) {
            state.PauseTiming();
            std::memcpy(board, suite()[p.position].board, sizeof(board));
            loaded = p.position;
            state.ResumeTiming();
        }
        check(p.x, p.y);
        next = (next + 1) % cells.size();
    }
    state.counters["cells"] = static_cast<double>(cells.size());
}

// Every empty cell of every suite position, the forbidden rule on and Black
// to move, the candidate stone written first as the controller does.
void BM_HandCut(benchmark::State& state) {
    g_bHandCut = true;
    PlayUIBase rules;
    auto& board = PlayUIBase::m_iPositionPiece;
    timeRuleCheck(state, probes(true), [&](int x, int y) {
        board[x][y] = kBlackCell;
        benchmark::DoNotOptimize(rules.handCut(x, y));
        board[x][y] = kEmptyCell;
    });
}
BENCHMARK(BM_HandCut);

// Every stone of every suite position, taken as the stone just placed.
void BM_IsWin(benchmark::State& state) {
    PlayUIBase rules;
    std::vector<int> tags;
    tags.reserve(16);
    timeRuleCheck(state, probes(false), [&](int x, int y) {
        tags.clear();
        benchmark::DoNotOptimize(rules.IsWin(x, y, tags, PlayUIBase::m_iPositionPiece[x][y]));
    });
}
BENCHMARK(BM_IsWin);

}  // namespace

BENCHMARK_MAIN();
