#pragma once
// Games between the computer levels, the source of natural positions: a few
// random stones around the centre as the opening, then the engines, with now
// and again a random move near the last stone so that games do not repeat.

#include <cstdint>
#include <functional>

#include "ThreatBoard.h"

// A small generator with a fixed definition (the standard library's
// distributions differ between libraries; these numbers must not).
class SeedSequence {
  public:
    explicit SeedSequence(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // 0 .. n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // True with probability per-mille / 1000.
    bool chance(int perMille) { return below(1000) < perMille; }

  private:
    uint64_t state_;
};

struct GameSetup {
    int blackLevel = 7;
    int whiteLevel = 7;
    int openingStones = 2;    // random stones after the first on (7, 7)
    int randomPerMille = 30;  // chance of a random move after the opening
};

// Called after every move that did not end the game, with the side to move
// and the number of moves played; false stops the game there.
using PositionVisitor =
    std::function<bool(const ThreatBoard& board, unsigned char toMove, int moves)>;

// Plays one game to its end (a five, a full board, a side with no move, or
// the visitor's word).
void playGame(SeedSequence& seeds, const GameSetup& setup, const PositionVisitor& visit);

// The move the engine of `level` chooses for `colour` after the stone at
// `lastCell`; -1 when it finds none.
int engineMove(const ThreatBoard& board, unsigned char colour, int level, int lastCell);

// The board with its colours exchanged.
ThreatBoard swapColours(const ThreatBoard& board);
