/*
 * Plays games on a ThreatBoard, taking each move from a random draw or from an engine and showing
 * the position to a visitor. Every draw comes from the caller's SeedSequence, so adding, dropping
 * or reordering a draw changes all that follows in the run. A move of -1 ends the game.
 */
#include "SelfPlay.h"

#include <algorithm>

#include "ai/Think.h"
#include "board/LineMeasure.h"

uint64_t SeedSequence::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

ThreatBoard swapColours(const ThreatBoard& board) {
    ThreatBoard swapped;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (!board.empty(cell)) swapped.place(cell, otherColour(board.at(cell)));
    }
    return swapped;
}

// The engines play White; a Black side thinks on the board with the colours
// exchanged, as the brain and the self-play command do.
int engineMove(const ThreatBoard& board, unsigned char colour, int level, int lastCell) {
    const bool mirror = colour == kBlackCell;
    unsigned char view[kBoardSize][kBoardSize];
    for (int cell = 0; cell < kBoardCells; ++cell) {
        const unsigned char c = board.at(cell);
        view[cellX(cell)][cellY(cell)] = mirror && c != kEmptyCell ? otherColour(c) : c;
    }
    // The last stone is the other side's, in the engine's colours.
    const ThinkResult r = runThink(level, cellX(lastCell), cellY(lastCell), kBlackCell, view);
    // An occupied cell counts as no move too, because ThreatBoard::place requires an empty one.
    if (!r.bContinue || !PtInBroad(r.column, r.row)) return -1;
    const int cell = cellOf(r.column, r.row);
    return board.empty(cell) ? cell : -1;
}

namespace {

// An empty cell at most `reach` steps from `around` (any empty cell when
// that neighbourhood is full).
int randomCellNear(SeedSequence& seeds, const ThreatBoard& board, int around, int reach) {
    for (int tries = 0; tries < 64; ++tries) {
        // With reach 2 the draw is 0 to 4, so the offset is -2 to 2; past the edge, 14 + 2 is
        // clamped back to 14.
        const int x = std::clamp(cellX(around) + seeds.below(2 * reach + 1) - reach, 0, 14);
        const int y = std::clamp(cellY(around) + seeds.below(2 * reach + 1) - reach, 0, 14);
        if (board.empty(cellOf(x, y))) return cellOf(x, y);
    }
    // Needs at least one empty cell, since below(0) would divide by zero; playGame's loop
    // condition ensures it. A pick of 2 skips two empty cells and returns the third.
    int pick = seeds.below(kBoardCells - board.stones());
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (board.empty(cell) && pick-- == 0) return cell;
    }
    return -1;
}

}  // namespace

void playGame(SeedSequence& seeds, const GameSetup& setup, const PositionVisitor& visit) {
    ThreatBoard board;
    unsigned char colour = kBlackCell;
    int last = cellOf(7, 7);
    for (int ply = 0; board.stones() < kBoardCells; ++ply) {
        int cell = -1;
        if (ply == 0) {
            cell = cellOf(7, 7);
        } else if (ply <= setup.openingStones) {
            // With openingStones = 2, plies 1 and 2 land here and the engines may start at ply 3.
            cell = randomCellNear(seeds, board, cellOf(7, 7), 2);
        } else if (seeds.chance(setup.randomPerMille)) {
            cell = randomCellNear(seeds, board, last, 2);
        } else {
            const int level = colour == kBlackCell ? setup.blackLevel : setup.whiteLevel;
            cell = engineMove(board, colour, level, last);
        }
        if (cell < 0) return;
        board.place(cell, colour);
        // Tested before the visitor is called, so a position with a finished five is not shown to
        // it.
        if (board.fiveThrough(cell, colour)) return;
        last = cell;
        colour = otherColour(colour);
        if (!visit(board, colour, ply + 1)) return;
    }
}
