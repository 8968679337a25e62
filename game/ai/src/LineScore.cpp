/*
 * Computes the board score as integer sums over the lines of the board. The geometry and the
 * integer tables are built once on first use and only read afterwards. boardScore copies each line
 * into a small buffer, lineValue splits it into runs and runValue scores them; if some run reaches
 * five, a second pass takes off what cutoffLoss finds for each stone. gainAt works out the change
 * from one extra stone on such a buffer without scoring the whole line again.
 */
#include "LineScore.h"

#include <algorithm>

#include "ai/ScoreEvaluate.h"

namespace linescore {

namespace {

// Each cell lies on exactly one line per direction, so lineOf and posOf are filled completely.
// Entries of cell past a line's length stay 0, which is also a real cell, so loops must stop at
// length.
LineGeometry buildGeometry() {
    LineGeometry g{};
    int line = 0;
    for (int d = 0; d < kDirections; ++d) {
        for (int x = 0; x < kBoardSize; ++x) {
            for (int y = 0; y < kBoardSize; ++y) {
                // A line starts where the step backwards leaves the board.
                if (PtInBroad(x - kDirDx[d], y - kDirDy[d])) continue;
                int len = 0;
                for (int cx = x, cy = y; PtInBroad(cx, cy); cx += kDirDx[d], cy += kDirDy[d]) {
                    const int flat = cx * kBoardSize + cy;
                    g.cell[line][len] = flat;
                    g.lineOf[d][flat] = line;
                    g.posOf[d][flat] = len;
                    ++len;
                }
                g.length[line] = len;
                g.direction[line] = d;
                g.start[line] = x * kBoardSize + y;
                // With x * 15 + y as the flat index, a step of (1, 1) would give a stride of 16.
                g.stride[line] = kDirDx[d] * kBoardSize + kDirDy[d];
                ++line;
            }
        }
    }
    return g;
}

// Rows are open ends, 0 to 2; columns are the run length less one, the last serving five and more.
struct IntTables {
    int64_t white[3][5];
    int64_t black[3][5];
};

IntTables buildTables() {
    IntTables t{};
    for (int o = 0; o < 3; ++o) {
        for (int c = 0; c < 5; ++c) {
            t.white[o][c] = static_cast<int64_t>(kWhiteLeafScore[o][c]);
            t.black[o][c] = static_cast<int64_t>(kBlackLeafScore[o][c]);
        }
    }
    return t;
}

const IntTables& tables() {
    static const IntTables t = buildTables();
    return t;
}

// The count and open ends of the stone (x, y) in direction d, as the line
// measure reports them.
void measureStone(BoardView board, int x, int y, int d, int& count, int& open) {
    const unsigned char own = board[x][y];
    count = 1;
    open = 0;
    for (int sign = -1; sign <= 1; sign += 2) {
        int k = 1;
        // At most four cells are looked at each way, so count stays between 1 and 9.
        for (; k <= 4; ++k) {
            const int px = x + sign * k * kDirDx[d];
            const int py = y + sign * k * kDirDy[d];
            if (!PtInBroad(px, py) || board[px][py] != own) break;
            ++count;
        }
        if (k > 4) continue;  // the run fills the window on this side
        const int px = x + sign * k * kDirDx[d];
        const int py = y + sign * k * kDirDy[d];
        if (PtInBroad(px, py) && board[px][py] == kEmptyCell) ++open;
    }
}

}  // namespace

const LineGeometry& geometry() {
    static const LineGeometry g = buildGeometry();
    return g;
}

// Any colour but White reads the Black table, so callers must rule out empty cells first.
int64_t leafValue(int colour, int open, int count) {
    const auto& t = tables();
    const int column = std::min(count, 5) - 1;
    return colour == kWhiteCell ? t.white[open][column] : t.black[open][column];
}

int64_t runValue(const unsigned char* cells, int length, int first, int last) {
    const auto& t = tables();
    const unsigned char colour = cells[first];
    const int run = last - first + 1;
    const int leftOpen = first > 0 && cells[first - 1] == kEmptyCell;
    const int rightOpen = last + 1 < length && cells[last + 1] == kEmptyCell;
    const auto& table = colour == kWhiteCell ? t.white : t.black;
    // Every stone of a short run sees the whole run and both ends.
    if (run < 5) return run * table[leftOpen + rightOpen][run - 1];
    // A stone sees four cells each way: an end further off is not seen and
    // counts as closed.
    int64_t total = 0;
    // In a run of six on cells 2 to 7 with both ends open, the stones on 4 and 5 see two open ends
    // and the other four see one, all reading the last column.
    for (int s = first; s <= last; ++s) {
        const int from = std::max(first, s - 4);
        const int to = std::min(last, s + 4);
        const int open = (first > s - 4 ? leftOpen : 0) + (last < s + 4 ? rightOpen : 0);
        total += table[open][std::min(to - from + 1, 5) - 1];
    }
    return total;
}

// An empty line gives 0 and a longest run of 0.
int64_t lineValue(const unsigned char* cells, int length, int* maxRun) {
    int64_t total = 0;
    int longest = 0;
    int i = 0;
    while (i < length) {
        if (cells[i] == kEmptyCell) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < length && cells[j + 1] == cells[i]) ++j;
        longest = std::max(longest, j - i + 1);
        total += runValue(cells, length, i, j);
        i = j + 1;
    }
    if (maxRun != nullptr) *maxRun = longest;
    return total;
}

// The cell at pos must be empty on entry. With white, white, empty, white, black and a white stone
// on 2, runs 0..1 and 3..3 are valued before and run 0..3 after. A black stone there keeps both
// white runs apart, each with that end now closed.
int64_t gainAt(unsigned char* cells, int length, int pos, unsigned char colour, bool* five) {
    // Only the runs next to pos change: the ones of `colour` join the new
    // stone, the others lose an open end. Every other run keeps its cells
    // and its ends.
    int leftFirst = pos;
    while (leftFirst > 0 && cells[leftFirst - 1] != kEmptyCell &&
           cells[leftFirst - 1] == cells[pos - 1])
        --leftFirst;
    int rightLast = pos;
    while (rightLast + 1 < length && cells[rightLast + 1] != kEmptyCell &&
           cells[rightLast + 1] == cells[pos + 1])
        ++rightLast;
    const bool hasLeft = leftFirst < pos;
    const bool hasRight = rightLast > pos;
    // The old runs have to be valued before the stone goes down, while pos still counts as their
    // open end.
    int64_t before = 0;
    if (hasLeft) before += runValue(cells, length, leftFirst, pos - 1);
    if (hasRight) before += runValue(cells, length, pos + 1, rightLast);

    cells[pos] = colour;
    const bool joinLeft = hasLeft && cells[pos - 1] == colour;
    const bool joinRight = hasRight && cells[pos + 1] == colour;
    const int first = joinLeft ? leftFirst : pos;
    const int last = joinRight ? rightLast : pos;
    int64_t after = runValue(cells, length, first, last);
    if (hasLeft && !joinLeft) after += runValue(cells, length, leftFirst, pos - 1);
    if (hasRight && !joinRight) after += runValue(cells, length, pos + 1, rightLast);
    cells[pos] = kEmptyCell;
    if (five != nullptr) *five = last - first + 1 >= 5;
    return after - before;
}

void readLine(BoardView board, int line, unsigned char* out) {
    const auto& g = geometry();
    const unsigned char* cell = &board[0][0] + g.start[line];
    const int stride = g.stride[line];
    for (int i = 0; i < g.length[line]; ++i, cell += stride) out[i] = *cell;
}

int runThrough(const unsigned char* cells, int length, int pos) {
    const unsigned char colour = cells[pos];
    if (colour == kEmptyCell) return 0;
    int from = pos;
    int to = pos;
    while (from > 0 && cells[from - 1] == colour) --from;
    while (to + 1 < length && cells[to + 1] == colour) ++to;
    return to - from + 1;
}

// The direction with the first five keeps its own value, because cut is set after the sum: with
// fives in directions 1 and 3, the values of 2 and 3 are lost. The cell must hold a stone.
int64_t cutoffLoss(BoardView board, int x, int y) {
    const int colour = board[x][y];
    int64_t loss = 0;
    bool cut = false;
    for (int d = 0; d < kDirections; ++d) {
        int count = 0;
        int open = 0;
        measureStone(board, x, y, d, count, open);
        if (cut) loss += leafValue(colour, open, count);
        cut = cut || count >= 5;
    }
    return loss;
}

int64_t boardScore(BoardView board) {
    const auto& g = geometry();
    unsigned char cells[kBoardSize];
    int64_t total = 0;
    bool five = false;
    for (int line = 0; line < kLines; ++line) {
        readLine(board, line, cells);
        int longest = 0;
        total += lineValue(cells, g.length[line], &longest);
        five = five || longest >= 5;
    }
    // Without a run of five no direction is cut off, so the lines alone give the score.
    if (!five) return total;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (board[x][y] != kEmptyCell) total -= cutoffLoss(board, x, y);
        }
    }
    return total;
}

}  // namespace linescore
