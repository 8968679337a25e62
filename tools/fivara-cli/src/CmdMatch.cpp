// match --black L1 --white L2 --games N [--seed S] [--fixed-random] [--mirror]:
// games between two computer levels, each side run as a match runs it: the
// think of its level on the process-wide board with the last stone of the
// move stack, the two-ply search when that answer is taken, the first stone
// on (7, 7), a draw when a side finds no move or the board fills up. Each
// game opens with (7, 7) and one to three random stones next to it, chosen
// by the seed. One line per game, then "black W white W draws D".
//
// The engines of levels 2 to 7 play for White whatever colour they have, as
// in the game; --mirror lets the Black side think on the board with the
// colours swapped instead, which measures the engines rather than the game.
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliParse.h"
#include "ai/Random.h"
#include "ai/Think.h"
#include "board/PlayUIBase.h"

namespace {

constexpr const char* kUsage =
    "match --black L1 --white L2 --games N [--seed S] [--fixed-random] [--mirror]";

struct MatchOptions {
    int level[2] = {0, 0};  // by player value: [0] White, [1] Black
    int games = 0;
    int seed = 1;
    bool fixedRandom = false;
    bool mirror = false;
};

enum class Outcome { Playing, BlackWins, WhiteWins, Draw };

// The board and end-of-move rules of the match screen with two computer
// sides.
class MatchTable : public PlayUIBase {
  public:
    Outcome outcome() const { return outcome_; }

    void start() {
        resetBoardState();
        outcome_ = Outcome::Playing;
    }

    // The side to move places its stone, as the controller's drawPieces does.
    void place(int x, int y) {
        const unsigned char code = getPlayer() != 0 ? kBlackCell : kWhiteCell;
        m_iPositionPiece[x][y] = code;
        getRegretStack().push_back(STC_REGRET{x, y, code});
        checkGameOver(x, y);
    }

    void drawForNoMove() { outcome_ = Outcome::Draw; }

  protected:
    bool isCurRoleComputer() const override { return true; }
    void GameOver(int) override { outcome_ = Outcome::Draw; }
    void blinkFiveChessAction(std::vector<int>) override {
        outcome_ = getPlayer() != 0 ? Outcome::BlackWins : Outcome::WhiteWins;
    }

  private:
    Outcome outcome_ = Outcome::Playing;
};

unsigned char swapColour(unsigned char c) {
    return c == kEmptyCell ? c : static_cast<unsigned char>(3 - c);
}

// The think of the side to move, with the arguments a match gives it.
ThinkResult thinkFor(MatchTable& table, int level, bool mirrored) {
    const auto& stack = table.getRegretStack();
    STC_REGRET last{7, 7, static_cast<unsigned char>(table.getPlayer() == 0 ? 1 : 0)};
    if (!stack.empty()) last = stack.back();
    if (!mirrored) {
        return runThink(level, last.col, last.row, last.colour, PlayUIBase::m_iPositionPiece);
    }
    unsigned char view[kBoardSize][kBoardSize];
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y)
            view[x][y] = swapColour(PlayUIBase::m_iPositionPiece[x][y]);
    }
    return runThink(level, last.col, last.row, swapColour(last.colour), view);
}

// (7, 7), then `extra` random empty cells at most two steps from it.
std::string playOpening(MatchTable& table, std::mt19937& rng, int extra) {
    std::ostringstream text;
    text << "7,7";
    table.place(7, 7);
    std::uniform_int_distribution<int> near(5, 9);
    for (int i = 0; i < extra && table.outcome() == Outcome::Playing; ++i) {
        int x = 7;
        int y = 7;
        while (PlayUIBase::m_iPositionPiece[x][y] != kEmptyCell) {
            x = near(rng);
            y = near(rng);
        }
        table.place(x, y);
        text << ' ' << x << ',' << y;
    }
    return text.str();
}

Outcome playGame(MatchTable& table, const MatchOptions& o, std::mt19937& rng,
                 std::string& opening) {
    table.start();
    opening = playOpening(table, rng, std::uniform_int_distribution<int>(1, 3)(rng));
    while (table.outcome() == Outcome::Playing) {
        const int player = table.getPlayer();
        const ThinkResult r = thinkFor(table, o.level[player], o.mirror && player == 1);
        if (!r.bContinue) {
            table.drawForNoMove();
            break;
        }
        if (table.getCurCount() == 0) {
            table.place(7, 7);
        } else {
            table.place(r.column, r.row);
        }
    }
    return table.outcome();
}

bool parseMatchOptions(const CliArgs& args, MatchOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        if (word == "--fixed-random") {
            o.fixedRandom = true;
            continue;
        }
        if (word == "--mirror") {
            o.mirror = true;
            continue;
        }
        if (i + 1 >= args.size()) return false;
        const std::string_view value = args[++i];
        bool ok = false;
        if (word == "--black") ok = parseCliInt(value, kMinAILevel, kMaxAILevel, o.level[1]);
        if (word == "--white") ok = parseCliInt(value, kMinAILevel, kMaxAILevel, o.level[0]);
        if (word == "--games") ok = parseCliInt(value, 1, 1000000, o.games);
        if (word == "--seed") ok = parseCliInt(value, o.seed);
        if (!ok) return false;
    }
    return o.level[0] != 0 && o.level[1] != 0 && o.games != 0 && isLevelAvailable(o.level[0]) &&
           isLevelAvailable(o.level[1]);
}

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::BlackWins:
            return "black";
        case Outcome::WhiteWins:
            return "white";
        default:
            return "draw";
    }
}

int runMatch(const CliArgs& args, CliStreams& io) {
    MatchOptions o;
    if (!parseMatchOptions(args, o)) return cliError(io, "match", std::string("usage: ") + kUsage);
    setRandomFixed(o.fixedRandom);
    std::mt19937 rng(static_cast<unsigned>(o.seed));
    MatchTable table;
    int wins[3] = {0, 0, 0};  // black, white, draws
    for (int g = 1; g <= o.games; ++g) {
        std::string opening;
        const Outcome outcome = playGame(table, o, rng, opening);
        ++wins[outcome == Outcome::BlackWins ? 0 : outcome == Outcome::WhiteWins ? 1 : 2];
        io.out << "game " << g << " opening " << opening << " result " << outcomeName(outcome)
               << " stones " << table.getCurCount() << '\n';
    }
    io.out << "black " << wins[0] << " white " << wins[1] << " draws " << wins[2] << '\n';
    table.start();
    return 0;
}

}  // namespace

FIVARA_CLI_COMMAND(match, kUsage, runMatch);
