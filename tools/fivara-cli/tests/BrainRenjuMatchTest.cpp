// Renju games between two Gomocup brains, refereed with the game's own
// forbidden-move test: the brain with Black must never play a forbidden cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ForbiddenCell.h"
#include "GomocupBrain.h"
#include "board/LineMeasure.h"

namespace {

using Cell = std::pair<int, int>;

struct RenjuTally {
    int games = 0;
    int forbidden = 0;  // games Black lost by a forbidden move
    int blackWins = 0;
    int whiteWins = 0;
    int draws = 0;
};

// One brain as a manager drives it: commands in, the last answer line out.
class BrainSide {
  public:
    explicit BrainSide(int level) : brain_(level) { send("INFO rule 4\nSTART 15\n"); }

    std::string send(const std::string& script) {
        std::ostringstream out;
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);) brain_.handle(line, out);
        std::string answer = out.str();
        if (!answer.empty() && answer.back() == '\n') answer.pop_back();
        return answer.substr(answer.rfind('\n') + 1);
    }

    bool toldThisGame = false;

  private:
    GomocupBrain brain_;
};

bool parseMove(const std::string& answer, Cell& cell) {
    char comma = 0;
    std::istringstream in(answer);
    return static_cast<bool>(in >> cell.first >> comma >> cell.second) && comma == ',' &&
           in.peek() == EOF && PtInBroad(cell.first, cell.second);
}

bool makesFive(BoardView board, int x, int y) {
    RunList run;
    int count[kDirections];
    GetSameColor(x, y, run, board[x][y], count, board, nullptr, false, nullptr);
    return std::any_of(count, count + kDirections, [](int c) { return c >= 5; });
}

// A nearly full board can leave Black only forbidden cells.
bool blackHasNoAllowedCell(BoardView board) {
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (board[x][y] == kEmptyCell && !isForbiddenForBlack(board, x, y)) return false;
        }
    }
    return true;
}

// Moves 0, 2, 4, ... are Black's.
unsigned char colourOfMove(size_t index) {
    return index % 2 == 0 ? kBlackCell : kWhiteCell;
}

// What the side to move is told: the whole game the first time (in the order
// played, as renju asks), the opponent's last move after that.
std::string commandFor(BrainSide& side, const std::vector<Cell>& moves) {
    if (side.toldThisGame) {
        const Cell& last = moves.back();
        return "TURN " + std::to_string(last.first) + "," + std::to_string(last.second) + "\n";
    }
    side.toldThisGame = true;
    const unsigned char own = colourOfMove(moves.size());
    std::string board = "BOARD\n";
    for (size_t i = 0; i < moves.size(); ++i) {
        board += std::to_string(moves[i].first) + "," + std::to_string(moves[i].second) + "," +
                 (colourOfMove(i) == own ? "1" : "2") + "\n";
    }
    return board + "DONE\n";
}

// Games from (7, 7) and one to three random stones next to it.
RenjuTally playRenjuMatch(int games, int blackLevel, int whiteLevel, unsigned seed) {
    std::mt19937 rng(seed);
    BrainSide sides[2] = {BrainSide(blackLevel), BrainSide(whiteLevel)};  // Black, White
    RenjuTally tally;
    for (int g = 0; g < games; ++g) {
        unsigned char board[kBoardSize][kBoardSize] = {};
        std::vector<Cell> moves = {{7, 7}};
        board[7][7] = kBlackCell;
        const int extra = std::uniform_int_distribution<int>(1, 3)(rng);
        std::uniform_int_distribution<int> near(5, 9);
        while (static_cast<int>(moves.size()) <= extra) {
            const Cell c{near(rng), near(rng)};
            if (board[c.first][c.second] != kEmptyCell) continue;
            board[c.first][c.second] = colourOfMove(moves.size());
            moves.push_back(c);
        }
        for (BrainSide& side : sides) {
            side.send("RESTART\n");
            side.toldThisGame = false;
        }
        ++tally.games;
        for (;;) {
            if (moves.size() == static_cast<size_t>(kBoardCells)) {
                ++tally.draws;
                break;
            }
            const bool black = moves.size() % 2 == 0;
            BrainSide& side = sides[black ? 0 : 1];
            const std::string answer = side.send(commandFor(side, moves));
            Cell c;
            if (black && answer.rfind("ERROR", 0) == 0 && blackHasNoAllowedCell(board)) {
                ++tally.draws;  // no pass in the protocol: the game cannot go on
                break;
            }
            if (!parseMove(answer, c) || board[c.first][c.second] != kEmptyCell) {
                ADD_FAILURE() << "game " << g << " move " << moves.size() << ": " << answer;
                ++tally.draws;
                break;
            }
            if (black && isForbiddenForBlack(board, c.first, c.second)) {
                ++tally.forbidden;
                ++tally.whiteWins;
                break;
            }
            board[c.first][c.second] = colourOfMove(moves.size());
            moves.push_back(c);
            if (makesFive(board, c.first, c.second)) {
                ++(black ? tally.blackWins : tally.whiteWins);
                break;
            }
        }
    }
    return tally;
}

std::ostream& operator<<(std::ostream& os, const RenjuTally& t) {
    return os << t.games << " games: " << t.forbidden << " forbidden moves by Black, black "
              << t.blackWins << " white " << t.whiteWins << " draws " << t.draws;
}

TEST(BrainRenjuMatch, BlackNeverPlaysAForbiddenCell) {
    const RenjuTally tally = playRenjuMatch(8, 7, 7, 1);
    EXPECT_EQ(tally.forbidden, 0) << tally;
}

// The measurement, run by hand: --gtest_also_run_disabled_tests.
TEST(BrainRenjuMatch, DISABLED_HundredGamesAgainstEachLevel) {
    for (int whiteLevel = 1; whiteLevel <= 7; ++whiteLevel) {
        const RenjuTally tally = playRenjuMatch(100, 7, whiteLevel, 1);
        std::cout << "black level 7, white level " << whiteLevel << ": " << tally << std::endl;
        EXPECT_EQ(tally.forbidden, 0);
    }
}

}  // namespace
