#pragma once
// The rules of one online game over a board value of its own (never the
// process-wide board of the local game): whose turn it is, which moves are
// legal, fives and full boards, take-backs and what requests each seat has
// left. No clocks and no network: the referee drives it.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/BoardTypes.h"
#include "table/TableRules.h"

namespace server {

struct Point {
    int32_t x = -1;
    int32_t y = -1;
    bool operator==(const Point&) const = default;
};

enum class MoveVerdict {
    Placed,       // the game goes on, the other seat is to move
    Five,         // the mover made five or more in a row and wins
    FullBoard,    // the last empty point was filled without a five: a draw
    NotYourTurn,  // refused
    OffBoard,     // refused
    Occupied,     // refused
    Over,         // refused: the game has ended
};
inline bool refused(MoveVerdict v) {
    return v != MoveVerdict::Placed && v != MoveVerdict::Five && v != MoveVerdict::FullBoard;
}

class Game {
  public:
    // Seat 0 plays Black and moves first.
    Game();

    MoveVerdict place(int32_t seat, int32_t x, int32_t y);

    int32_t seatToMove() const { return seatToMove_; }
    bool over() const { return over_; }
    void end() { over_ = true; }
    // 1 while no stone is placed; a round is one move of each seat.
    int32_t round() const { return static_cast<int32_t>(moves_.size()) / 2 + 1; }
    int32_t stones() const { return static_cast<int32_t>(moves_.size()); }
    // The seat that placed the last stone, -1 before the first.
    int32_t lastMover() const;
    Point lastMove() const;
    // The five stones of the winning line after a Five, lowest x first
    // (lowest y for a vertical line).
    const std::array<Point, 5>& five() const { return five_; }

    // Protocol stone at (x, y): 0 empty, 1 Black, 2 White.
    int32_t stoneAt(int32_t x, int32_t y) const;
    // The board in the engines' cell codes (board/BoardTypes.h).
    BoardView cells() const { return cells_; }

    // A take-back request is valid: `seat` placed the last stone (so the
    // other seat is to move) and has take-backs left.
    bool mayAskPullBack(int32_t seat) const;
    // Each request uses one of the seat's take-backs, agreed or not.
    void countPullBack(int32_t seat) { --pullBacksLeft_[seat]; }
    // An agreed take-back: removes `seat`'s last stone and gives it the turn
    // again. Returns the point removed.
    Point pullBack(int32_t seat);
    int32_t pullBacksLeft(int32_t seat) const { return pullBacksLeft_[seat]; }

    // A draw offer is valid: `seat` is to move, round 5 or later, offers left.
    bool mayOfferDraw(int32_t seat) const;
    // Each offer uses one of the seat's offers, agreed or not.
    void countDrawOffer(int32_t seat) { --drawsLeft_[seat]; }
    int32_t drawsLeft(int32_t seat) const { return drawsLeft_[seat]; }
    // The stones in the order they were placed (seat 0 placed the first).
    const std::vector<Point>& moves() const { return moves_; }
    // A journaled game set up again on a fresh Game: its moves replayed in
    // order and the requests each seat has left. False (and the game left
    // as it may be) when a move is refused, or the game would be over.
    bool restore(const std::vector<Point>& moves, std::array<int32_t, 2> pullBacksLeft,
                 std::array<int32_t, 2> drawsLeft);

    // Giving up is valid from round 5.
    bool mayGiveUp() const { return !over_ && round() >= kFirstRoundForDrawAndGiveUp; }

  private:
    bool findFive(int32_t x, int32_t y);

    unsigned char cells_[kBoardSize][kBoardSize] = {};
    std::vector<Point> moves_;
    std::array<Point, 5> five_{};
    std::array<int32_t, 2> pullBacksLeft_;
    std::array<int32_t, 2> drawsLeft_;
    int32_t seatToMove_ = 0;
    bool over_ = false;
};

}  // namespace server
