#pragma once
// Leaf scores taken apart by line. The leaf score of a stone is the sum of
// one table entry per direction, each read from the nine cells of that line
// around the stone, except that the directions after the first one holding a
// run of five or more add nothing. So the board score is the sum of the
// values of the 88 lines of the board, less that cut-off loss, which only
// stones in a five can have. The fast search keeps line values and changes
// only the lines its trial stones touch.
//
// Every value here is a whole number of the same size as the double scores
// (well inside 2^53), so integer sums equal the double sums exactly.

#include <cstdint>

#include "board/BoardTypes.h"
#include "board/LineMeasure.h"

namespace linescore {

constexpr int kLines = 88;  // 15 + 15 + 29 + 29

struct LineGeometry {
    int length[kLines];
    int direction[kLines];
    int start[kLines];             // flat index of the first cell
    int stride[kLines];            // flat index step between cells
    int cell[kLines][kBoardSize];  // flat index x * 15 + y of each cell, in step order
    int lineOf[kDirections][kBoardCells];
    int posOf[kDirections][kBoardCells];
};

const LineGeometry& geometry();

// Leaf score of one direction of a stone of `colour` with `open` ends and a
// run of `count` (1 or more; six and more score as five).
int64_t leafValue(int colour, int open, int count);

// The summed direction scores of every stone of one line (cells in step
// order, on-board cells only). maxRun, when given, receives the longest run.
int64_t lineValue(const unsigned char* cells, int length, int* maxRun = nullptr);

// The summed direction scores of the stones of the run first..last.
int64_t runValue(const unsigned char* cells, int length, int first, int last);

// What a stone of `colour` on the empty cell `pos` adds to lineValue;
// `five`, when given, is set when it makes a run of five or more. The cells
// are as they were on return.
int64_t gainAt(unsigned char* cells, int length, int pos, unsigned char colour, bool* five);

// Copies the cells of line `line` into `out` (at least 15 cells).
void readLine(BoardView board, int line, unsigned char* out);

// Length of the run of the stone at `pos` (0 when that cell is empty).
int runThrough(const unsigned char* cells, int length, int pos);

// What the cut-off after a five takes from the score of the stone (x, y).
int64_t cutoffLoss(BoardView board, int x, int y);

// The board score, equal to ScoreEvaluate(board, false).
int64_t boardScore(BoardView board);

}  // namespace linescore
