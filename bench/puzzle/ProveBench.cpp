// The solver proving every shipped puzzle: all four proofs of all 96 files
// (target: well under 10 s). The files are loaded once, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <vector>

#include "PuzzleProof.h"
#include "Settings.h"
#include "Shipped.h"

namespace {

// Both benchmarks call loadAll to read the puzzles the settings name into memory, then walk that
// list on each timed pass with one VcfSearch built from the same settings. The settings are read
// on first use. A settings or puzzle file that fails to load ends the process, so a timing never
// covers a shortened list.
struct Loaded {
    ThreatBoard start;
    std::vector<int> line;
};

const GeneratorSettings& settings() {
    static const GeneratorSettings s = [] {
        GeneratorSettings read;
        std::string error;
        if (!readSettingsFile(PUZZLEGEN_SETTINGS, read, error)) {
            std::cerr << error << '\n';
            std::exit(1);
        }
        return read;
    }();
    return s;
}

std::vector<Loaded> loadAll() {
    std::vector<Loaded> all;
    for (const CollectionSettings& c : settings().collections) {
        // Puzzle numbers start at 1 and include c.puzzles: a count of 3 loads 1, 2 and 3, and a
        // count of 0 loads nothing.
        for (int n = 1; n <= c.puzzles; ++n) {
            Loaded p;
            std::string why;
            if (!loadPuzzleLine(puzzlePath(PUZZLEGEN_SHIPPED_DIR, c.name, n), p.start, p.line,
                                why)) {
                std::cerr << c.name << ' ' << n << ": " << why << '\n';
                std::exit(1);
            }
            all.push_back(p);
        }
    }
    return all;
}

void BM_ProveAllShipped(benchmark::State& state) {
    const std::vector<Loaded> all = loadAll();
    VcfSearch vcf(settings().searchNodes);
    for (auto _ : state) {
        int proved = 0;
        for (const Loaded& p : all) proved += provePuzzle(p.start, p.line, vcf).holds();
        // The sum reaches all.size() only when each puzzle holds; 95 out of 96 marks the run as
        // failed.
        if (proved != static_cast<int>(all.size()))
            state.SkipWithError("a puzzle failed its proof");
        benchmark::DoNotOptimize(proved);
    }
    state.counters["puzzles"] = static_cast<double>(all.size());
}
BENCHMARK(BM_ProveAllShipped)->Unit(benchmark::kMillisecond);

// The search behind the shorter-win proof, on its own.
void BM_ShortestWinByFours(benchmark::State& state) {
    const std::vector<Loaded> all = loadAll();
    VcfSearch vcf(settings().searchNodes);
    for (auto _ : state) {
        for (const Loaded& p : all) {
            // The loaded puzzle is const, so the search works on its own copy and each pass starts
            // from the same position.
            ThreatBoard b = p.start;
            int moves = 0;
            benchmark::DoNotOptimize(vcf.shortest(b, settings().maxMoves, moves));
        }
    }
}
BENCHMARK(BM_ShortestWinByFours)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
