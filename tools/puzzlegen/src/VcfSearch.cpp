/*
 * Depth-first search for a Black win by fours, with a table of positions already shown to have
 * none. winsWithin settles the case where Black already has a five-point, then search plays a four
 * and White's forced block and recurses; shortest repeats winsWithin with growing limits. The
 * table holds only finished failures, not wins or Unknown.
 */
#include "VcfSearch.h"

#include <cstddef>

namespace {

// Must stay a power of two: masking a key with kTableSize - 1 picks its slot.
constexpr size_t kTableSize = size_t{1} << 18;

}  // namespace

VcfSearch::VcfSearch(int64_t nodeBudget) : budget_(nodeBudget), table_(kTableSize) {}

bool VcfSearch::knownNoWin(uint64_t key, int depth) const {
    // A failure within 4 moves also answers for 3, but not for 5.
    const Entry& e = table_[key & (kTableSize - 1)];
    return e.generation == generation_ && e.key == key && e.noWinDepth >= depth;
}

void VcfSearch::storeNoWin(uint64_t key, int depth) {
    Entry& e = table_[key & (kTableSize - 1)];
    if (e.generation == generation_ && e.key == key && e.noWinDepth >= depth) return;
    e = Entry{key, generation_, static_cast<int8_t>(depth)};
}

SearchAnswer VcfSearch::winsWithin(ThreatBoard& board, int blackMoves) {
    // Retires every entry of earlier calls without clearing the table.
    ++generation_;
    nodes_ = 0;
    CellList blackFives;
    board.fivePoints(kBlackCell, blackFives);
    if (!blackFives.empty()) return blackMoves >= 1 ? SearchAnswer::Win : SearchAnswer::NoWin;
    CellList whiteFives;
    board.fivePoints(kWhiteCell, whiteFives);
    return search(board, blackMoves, whiteFives);
}

SearchAnswer VcfSearch::shortest(ThreatBoard& board, int maxMoves, int& moves) {
    // Most positions have no such win at all: one search at full depth
    // settles them before any deepening.
    const SearchAnswer any = winsWithin(board, maxMoves);
    if (any != SearchAnswer::Win) return any;
    for (int n = 1; n <= maxMoves; ++n) {
        // Each call restarts the node count, so the budget holds per depth.
        const SearchAnswer a = winsWithin(board, n);
        if (a == SearchAnswer::Unknown) return a;
        if (a == SearchAnswer::Win) {
            moves = n;
            return a;
        }
    }
    return SearchAnswer::Unknown;  // unreachable: the full-depth search won
}

// Black to move with no five-point of its own; `whiteFives` are White's.
SearchAnswer VcfSearch::search(ThreatBoard& board, int depth, const CellList& whiteFives) {
    // Without a five-point Black needs a four and then the five, so two moves at least.
    if (depth < 2 || whiteFives.size() >= 2) return SearchAnswer::NoWin;
    if (++nodes_ > budget_) return SearchAnswer::Unknown;
    const uint64_t key = board.hash();
    if (knownNoWin(key, depth)) return SearchAnswer::NoWin;

    CellList moves;
    blackCandidates(board, whiteFives, false, moves);
    bool unknown = false;
    for (int m : moves) {
        board.place(m, kBlackCell);
        CellList blackFives;
        // Black had no five-point before m, so any new one lies in a window through m.
        board.fivePointsThrough(m, kBlackCell, blackFives);
        SearchAnswer a = SearchAnswer::NoWin;
        if (blackFives.size() >= 2) {
            a = SearchAnswer::Win;
        } else if (blackFives.size() == 1) {
            const int block = blackFives[0];
            board.place(block, kWhiteCell);
            CellList counter;
            // A White five-point from before was filled by m, so only the block can have made new
            // ones.
            board.fivePointsThrough(block, kWhiteCell, counter);
            a = search(board, depth - 1, counter);
            board.remove(block);
        }
        board.remove(m);
        if (a == SearchAnswer::Win) return a;
        // A later move may still win, so the loop goes on; the flag only keeps an unfinished
        // search out of the table.
        unknown = unknown || a == SearchAnswer::Unknown;
    }
    if (unknown) return SearchAnswer::Unknown;
    storeNoWin(key, depth);
    return SearchAnswer::NoWin;
}
