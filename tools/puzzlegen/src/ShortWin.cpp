#include "ShortWin.h"

namespace {

// Black to move, no Black five-point, no White five-point: the cells shared
// by every move that leaves two Black five-points (each such move with its
// five-points). False when there is no such move.
bool sharedDefence(ThreatBoard& board, CellList& shared) {
    CellList moves;
    board.fourMoves(kBlackCell, moves);
    bool any = false;
    for (int m : moves) {
        CellList fives;
        board.fivePointsAfter(m, kBlackCell, fives);
        if (fives.size() < 2) continue;
        CellList zone = fives;
        zone.add(m);
        if (!any) {
            shared = zone;
            any = true;
            continue;
        }
        CellList kept;
        for (int c : shared) {
            if (zone.contains(c)) kept.add(c);
        }
        shared = kept;
    }
    return any;
}

// After the quiet Black move just placed, White to move: whether some White
// reply stops every win in two.
bool whiteStopsWinInTwo(ThreatBoard& board) {
    CellList replies;
    if (!sharedDefence(board, replies)) return true;  // not even a pass lets Black win
    board.fourMoves(kWhiteCell, replies);
    for (int r : replies) {
        board.place(r, kWhiteCell);
        const bool stopped = !winsWithinTwo(board);
        board.remove(r);
        if (stopped) return true;
    }
    return false;
}

}  // namespace

bool winsWithinTwo(ThreatBoard& board) {
    CellList fives;
    board.fivePoints(kBlackCell, fives);
    if (!fives.empty()) return true;
    CellList whiteFives;
    board.fivePoints(kWhiteCell, whiteFives);
    CellList moves;
    blackCandidates(board, whiteFives, false, moves);
    for (int m : moves) {
        CellList left;
        board.fivePointsAfter(m, kBlackCell, left);
        if (left.size() >= 2) return true;
    }
    return false;
}

bool winsWithinThree(ThreatBoard& board) {
    if (winsWithinTwo(board)) return true;
    CellList whiteFives;
    board.fivePoints(kWhiteCell, whiteFives);
    CellList moves;
    blackCandidates(board, whiteFives, true, moves);
    for (int m : moves) {
        board.place(m, kBlackCell);
        CellList left;
        board.fivePointsThrough(m, kBlackCell, left);
        bool wins = false;
        if (left.size() == 1) {
            // A four: White's block is forced, then Black needs two more.
            board.place(left[0], kWhiteCell);
            wins = winsWithinTwo(board);
            board.remove(left[0]);
        } else if (left.empty()) {
            wins = !whiteStopsWinInTwo(board);
        }
        board.remove(m);
        if (wins) return true;
    }
    return false;
}
