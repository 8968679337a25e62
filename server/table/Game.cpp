/*
 * Keeps one game's board, move list and turn in step. A stone enters through place, which checks
 * it, writes the cell, passes the turn and then looks for a five or a full board. pullBack undoes
 * the last of these steps. The request counts stand apart: callers ask mayAskPullBack or
 * mayOfferDraw first and count the request themselves. restore replays moves through place, so
 * they meet the same checks.
 */
#include "table/Game.h"

#include <algorithm>

#include "board/FiveTest.h"
#include "table/TableRules.h"

namespace server {
namespace {

unsigned char cellOfSeat(int32_t seat) {
    return seat == 0 ? kBlackCell : kWhiteCell;
}

}  // namespace

Game::Game() {
    pullBacksLeft_.fill(kPullBacksPerGame);
    drawsLeft_.fill(kDrawOffersPerGame);
}

MoveVerdict Game::place(int32_t seat, int32_t x, int32_t y) {
    if (over_) return MoveVerdict::Over;
    if (seat != seatToMove_) return MoveVerdict::NotYourTurn;
    if (!PtInBroad(x, y)) return MoveVerdict::OffBoard;
    // The bounds test must come first, as this indexes cells_ directly.
    if (cells_[x][y] != kEmptyCell) return MoveVerdict::Occupied;
    cells_[x][y] = cellOfSeat(seat);
    moves_.push_back({x, y});
    seatToMove_ = 1 - seat;
    if (findFive(x, y)) {
        over_ = true;
        return MoveVerdict::Five;
    }
    if (moves_.size() == static_cast<size_t>(kBoardCells)) {
        over_ = true;
        return MoveVerdict::FullBoard;
    }
    return MoveVerdict::Placed;
}

bool Game::findFive(int32_t x, int32_t y) {
    RunList run;
    if (!completesFive(cells_, x, y, cells_[x][y], run)) return false;
    std::vector<Point> line;
    // A tag packs a point as y * kBoardSize + x: on a board 15 wide, tag 37 is x 7, y 2.
    for (int tag : run) line.push_back({tag % kBoardSize, tag / kBoardSize});
    std::sort(line.begin(), line.end(),
              [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    for (size_t i = 0; i < five_.size(); ++i) five_[i] = line[i];
    return true;
}

// With three stones placed, (3 - 1) % 2 gives seat 0.
int32_t Game::lastMover() const {
    // Seat 0 placed the odd-numbered stones.
    return moves_.empty() ? -1 : static_cast<int32_t>((moves_.size() - 1) % 2);
}

Point Game::lastMove() const {
    return moves_.empty() ? Point{} : moves_.back();
}

int32_t Game::stoneAt(int32_t x, int32_t y) const {
    unsigned char c = cells_[x][y];
    return c == kBlackCell ? 1 : c == kWhiteCell ? 2 : 0;
}

bool Game::mayAskPullBack(int32_t seat) const {
    return !over_ && lastMover() == seat && pullBacksLeft_[seat] > 0;
}

// Checks nothing itself: there must be a stone, and `seat` must have placed the last one, as
// mayAskPullBack tests.
Point Game::pullBack(int32_t seat) {
    Point p = moves_.back();
    moves_.pop_back();
    cells_[p.x][p.y] = kEmptyCell;
    seatToMove_ = seat;
    return p;
}

bool Game::mayOfferDraw(int32_t seat) const {
    return !over_ && seatToMove_ == seat && round() >= kFirstRoundForDrawAndGiveUp &&
           drawsLeft_[seat] > 0;
}

bool Game::restore(const std::vector<Point>& moves, std::array<int32_t, 2> pullBacksLeft,
                   std::array<int32_t, 2> drawsLeft) {
    // place passes the turn after each stone, so seatToMove_ alternates the seats during the
    // replay.
    for (const Point& p : moves)
        if (place(seatToMove_, p.x, p.y) != MoveVerdict::Placed) return false;
    for (int32_t seat = 0; seat < 2; ++seat) {
        if (pullBacksLeft[seat] < 0 || pullBacksLeft[seat] > kPullBacksPerGame ||
            drawsLeft[seat] < 0 || drawsLeft[seat] > kDrawOffersPerGame)
            return false;
    }
    pullBacksLeft_ = pullBacksLeft;
    drawsLeft_ = drawsLeft;
    return true;
}

}  // namespace server
