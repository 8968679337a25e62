/*
 * Every fill rewrites all 225 cells, so nothing remains from the side examined before.
 */
#include "PatternGrid.h"

int EXIST[15][15];

void PatternFillGrid(BoardView board, unsigned char own) {
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            const unsigned char c = board[x][y];
            EXIST[x][y] = c == 0 ? Nought : (c == own ? Black : White);
        }
    }
}
