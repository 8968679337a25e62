#pragma once
// Wins for Black by continuous fours (every Black move leaves a five-point,
// so White's reply is forced), under the superset rules of ThreatBoard: any
// five of five or more wins and no Black move is forbidden. A win that does
// not exist here exists neither with the forbidden rule on nor off.
//
// White's counter-fours are part of the search: when White's forced block
// leaves White a five-point, Black's next move must block it (and is still
// required to be a four); two White five-points lose.
//
// Searches are bounded by a node budget; past it the answer is Unknown, so
// a proof never rests on a search that stopped early.

#include <cstdint>
#include <vector>

#include "ThreatBoard.h"

enum class SearchAnswer { Win, NoWin, Unknown };

class VcfSearch {
  public:
    explicit VcfSearch(int64_t nodeBudget);

    // Whether Black, to move, wins within `blackMoves` moves (counting the
    // five). The board is back as it was on return.
    SearchAnswer winsWithin(ThreatBoard& board, int blackMoves);

    // The fewest Black moves of such a win, up to `maxMoves`: Win with the
    // length in `moves`, NoWin when there is none within `maxMoves`.
    SearchAnswer shortest(ThreatBoard& board, int maxMoves, int& moves);

    int64_t nodes() const { return nodes_; }

  private:
    struct Entry {
        uint64_t key = 0;
        uint32_t generation = 0;
        int8_t noWinDepth = -1;  // no win within this many Black moves
    };

    SearchAnswer search(ThreatBoard& board, int depth, const CellList& whiteFives);
    bool knownNoWin(uint64_t key, int depth) const;
    void storeNoWin(uint64_t key, int depth);

    int64_t budget_;
    int64_t nodes_ = 0;
    uint32_t generation_ = 0;
    std::vector<Entry> table_;
};
