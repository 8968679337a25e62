// selfplay [--games N] [--seed S] [--positions N]: games between the computer
// levels of this program from varied openings; prints a sample of their
// positions (4 to 120 stones), one board string a line. This is how the
// benchmark position suite was made.
#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliParse.h"
#include "ai/Random.h"
#include "ai/Think.h"
#include "board/BoardString.h"
#include "board/LineMeasure.h"

namespace {

struct SelfPlayOptions {
    int games = 400;
    int seed = 1;
    int positions = 240;
};

struct Recorded {
    std::string board;
    int stones;
};

bool makesFive(BoardView board, int x, int y) {
    RunList run;
    int count[kDirections];
    GetSameColor(x, y, run, board[x][y], count, board, nullptr, false, nullptr);
    return std::any_of(count, count + kDirections, [](int c) { return c >= 5; });
}

// The engines play White; a Black side thinks on the board with the colours
// swapped, as the brain does.
ThinkResult thinkFor(unsigned char colour, int level, const STC_REGRET& last,
                     unsigned char board[kBoardSize][kBoardSize]) {
    unsigned char view[kBoardSize][kBoardSize];
    const auto swap = [&](unsigned char c) -> unsigned char {
        return colour == kWhiteCell || c == kEmptyCell ? c : static_cast<unsigned char>(3 - c);
    };
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) view[x][y] = swap(board[x][y]);
    }
    return runThink(level, last.col, last.row, swap(last.colour), view);
}

// In the centre during the opening, later near the last stone (or, when
// that neighbourhood is full, any empty cell).
void randomCell(std::mt19937& rng, unsigned char board[kBoardSize][kBoardSize], bool opening,
                const STC_REGRET& last, int& x, int& y) {
    std::uniform_int_distribution<int> central(4, 10);
    std::uniform_int_distribution<int> near(-3, 3);
    for (int tries = 0; tries < 64; ++tries) {
        x = opening ? central(rng) : std::clamp(last.col + near(rng), 0, kBoardSize - 1);
        y = opening ? central(rng) : std::clamp(last.row + near(rng), 0, kBoardSize - 1);
        if (board[x][y] == kEmptyCell) return;
    }
    int empties = 0;
    for (int i = 0; i < kBoardCells; ++i) empties += board[i / kBoardSize][i % kBoardSize] == 0;
    int pick = static_cast<int>(rng() % static_cast<unsigned>(empties));
    for (int i = 0; i < kBoardCells; ++i) {
        if (board[i / kBoardSize][i % kBoardSize] != kEmptyCell || pick-- > 0) continue;
        x = i / kBoardSize;
        y = i % kBoardSize;
        return;
    }
}

// One game; every position after a move is recorded.
void playGame(std::mt19937& rng, std::vector<Recorded>& out) {
    unsigned char board[kBoardSize][kBoardSize] = {};
    std::uniform_int_distribution<int> level(kMinAILevel, 3);
    const int levels[3] = {0, level(rng), level(rng)};  // by cell code
    std::uniform_int_distribution<int> openingLength(1, 4);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    STC_REGRET last{7, 7, kEmptyCell};
    unsigned char colour = kBlackCell;
    const int opening = openingLength(rng);
    for (int ply = 0; ply < kBoardCells; ++ply) {
        int x = 0;
        int y = 0;
        // A random opening, then now and again a random cell next to the
        // stones, so that the engines do not replay the same games.
        const bool random = ply < opening || chance(rng) < 0.08;
        if (random) {
            randomCell(rng, board, ply < opening, last, x, y);
        } else {
            const ThinkResult r = thinkFor(colour, levels[colour], last, board);
            if (!r.bContinue) return;
            x = r.column;
            y = r.row;
        }
        board[x][y] = colour;
        last = STC_REGRET{x, y, colour};
        if (makesFive(board, x, y)) return;
        out.push_back(Recorded{boardToString(board), ply + 1});
        colour = colour == kBlackCell ? kWhiteCell : kBlackCell;
    }
}

int runSelfPlay(const CliArgs& args, CliStreams& io) {
    SelfPlayOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        int* target = args[i] == "--games"       ? &o.games
                      : args[i] == "--seed"      ? &o.seed
                      : args[i] == "--positions" ? &o.positions
                                                 : nullptr;
        if (target == nullptr || !hasValue || !parseCliInt(args[++i], 1, 1000000, *target))
            return cliError(io, "selfplay",
                            "usage: selfplay [--games N] [--seed S] [--positions N]");
    }
    setRandomFixed(true);
    std::mt19937 rng(static_cast<unsigned>(o.seed));
    std::vector<Recorded> all;
    for (int g = 0; g < o.games; ++g) playGame(rng, all);

    // Equal shares of eight stone-count bands between 4 and 120.
    constexpr int kBands = 8;
    std::vector<std::vector<const Recorded*>> bands(kBands);
    for (const auto& r : all) {
        if (r.stones >= 4 && r.stones <= 120) bands[(r.stones - 4) * kBands / 117].push_back(&r);
    }
    std::vector<const Recorded*> chosen;
    for (auto& band : bands) {
        std::shuffle(band.begin(), band.end(), rng);
        const size_t share = static_cast<size_t>(o.positions / kBands);
        for (size_t i = 0; i < band.size() && i < share; ++i) chosen.push_back(band[i]);
    }
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const Recorded* a, const Recorded* b) { return a->stones < b->stones; });
    io.out << "# fivara-cli selfplay --games " << o.games << " --seed " << o.seed << " --positions "
           << o.positions << "\n# " << all.size() << " positions from " << o.games << " games, "
           << chosen.size() << " kept\n";
    for (const Recorded* r : chosen) io.out << r->board << '\n';
    return 0;
}

}  // namespace

FIVARA_CLI_COMMAND(selfplay, "selfplay [--games N] [--seed S] [--positions N]", runSelfPlay);
