/*
 * Reports whether a line through the point holds five or more stones of the colour.
 */
#include "board/FiveTest.h"

bool completesFive(BoardView board, int x, int y, unsigned char colour, RunList& run) {
    int count[kDirections];
    GetSameColor(x, y, run, colour, count, board, nullptr, false, nullptr);
    bool five = false;
    for (int c : count) five = five || c > 4;
    return five;
}
