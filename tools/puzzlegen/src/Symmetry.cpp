/*
 * Maps cells through the board's symmetries and gives a position one key by building every image
 * and keeping the smallest string.
 */
#include "Symmetry.h"

#include <algorithm>

int transformCell(int cell, int s) {
    constexpr int e = kBoardSize - 1;
    int x = cellX(cell);
    int y = cellY(cell);
    // The swap comes before the flips: s = 5 takes (2, 3) to (3, 2), then to (3, 12).
    if (s & 4) std::swap(x, y);
    if (s & 2) x = e - x;
    if (s & 1) y = e - y;
    return cellOf(x, y);
}

std::string canonicalKey(const ThreatBoard& board) {
    std::string best;
    for (int s = 0; s < kSymmetries; ++s) {
        std::string image(kBoardCells, '0');
        for (int cell = 0; cell < kBoardCells; ++cell)
            image[transformCell(cell, s)] = static_cast<char>('0' + board.at(cell));
        if (best.empty() || image < best) best = image;
    }
    return best;
}
