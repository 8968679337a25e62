/*
 * Searches the working grid for chains of shapes in which each step uses another line than the one
 * before. levelOneStep starts from the empty cells that hold a level-one shape, moveStep follows
 * moving shapes from cell to cell, and an end step sets the answer. The line last used passes
 * between the steps in the shared Onelineflag. The grid must be filled before a search starts.
 */
#include "PatternChains.h"

#include <cassert>

#include "PatternGrid.h"
#include "PatternState.h"
#include "PatternTable.h"

// Every family runs the same three kinds of step; a family is its number of
// move steps and the kind of its end step.
namespace {

enum class ChainEnd { Point, FollowUp };

int endPoint(int x, int y) {
    const int r = FirstRecordOffLine(kLevelOneBegin, kLevelOneEnd, x, y, Onelineflag);
    if (r < 0) return 0;
    Onelineflag = RecordLine(r);
    PatternAnswer(x, y);
    return 1;
}

// Unlike endPoint, this answers not the cell reached but the one its moving shape points to.
int endFollowUp(int x, int y) {
    const int r = FirstRecordOffLine(kMoveBegin, kMoveEnd, x, y, Onelineflag);
    if (r < 0) return 0;
    Onelineflag = RecordLine(r);
    const PatternCell f = RecordFollowUp(r, x, y);
    PatternAnswer(f.x, f.y);
    return 1;
}

int moveStep(int x, int y, int movesLeft, ChainEnd end);

// With two moves left the calls run moveStep 2, moveStep 1, then the end step.
int nextStep(int x, int y, int movesLeft, ChainEnd end) {
    if (movesLeft > 0) return moveStep(x, y, movesLeft, end);
    return end == ChainEnd::Point ? endPoint(x, y) : endFollowUp(x, y);
}

// The line is not put back when a deeper step fails: later records here are
// compared with whatever line the deeper steps left.
int moveStep(int x, int y, int movesLeft, ChainEnd end) {
    assert(EXIST[x][y] == Nought);
    for (int r = kMoveBegin; r < kMoveEnd; ++r) {
        if (!RecordMatches(r, x, y) || RecordLine(r) == Onelineflag) continue;
        Onelineflag = RecordLine(r);
        const PatternCell f = RecordFollowUp(r, x, y);
        if (nextStep(f.x, f.y, movesLeft - 1, end)) return 1;
    }
    return 0;
}

int levelOneStep(int moves, ChainEnd end) {
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            if (EXIST[x][y] != Nought) continue;
            for (int r = kLevelOneBegin; r < kLevelOneEnd; ++r) {
                if (!RecordMatches(r, x, y)) continue;
                // Set again for each starting shape, so a line left by a failed chain does not
                // carry into the next start.
                Onelineflag = RecordLine(r);
                if (nextStep(x, y, moves, end)) return 1;
            }
        }
    }
    return 0;
}

}  // namespace

// A level-one shape at cell A, a moving shape at A on a second line pointing to B, and a level-one
// shape at B off that second line: B is the answer.
int wisdomone1() {
    return levelOneStep(1, ChainEnd::Point);
}
// Like the other functions that take a cell, this enters a chain part way and compares with
// Onelineflag as it stands, so the flag must already hold the line last used.
int wisdomone2(int x, int y) {
    return moveStep(x, y, 1, ChainEnd::Point);
}
int wisdomone3(int x, int y) {
    return endPoint(x, y);
}

int wisdomtwo1() {
    return levelOneStep(2, ChainEnd::Point);
}
int wisdomtwo2(int x, int y) {
    return moveStep(x, y, 2, ChainEnd::Point);
}
int wisdomtwo3(int x, int y) {
    return moveStep(x, y, 1, ChainEnd::Point);
}
int wisdomtwo4(int x, int y) {
    return endPoint(x, y);
}

int wisdomfive1() {
    return levelOneStep(3, ChainEnd::Point);
}
int wisdomfive2(int x, int y) {
    return moveStep(x, y, 3, ChainEnd::Point);
}
int wisdomfive3(int x, int y) {
    return moveStep(x, y, 2, ChainEnd::Point);
}
int wisdomfive4(int x, int y) {
    return moveStep(x, y, 1, ChainEnd::Point);
}
int wisdomfive5(int x, int y) {
    return endPoint(x, y);
}

int wisdomthree1() {
    return levelOneStep(1, ChainEnd::FollowUp);
}
int wisdomthree2(int x, int y) {
    return moveStep(x, y, 1, ChainEnd::FollowUp);
}
int wisdomthree3(int x, int y) {
    return endFollowUp(x, y);
}

int wisdomfour1() {
    return levelOneStep(2, ChainEnd::FollowUp);
}
int wisdomfour2(int x, int y) {
    return moveStep(x, y, 2, ChainEnd::FollowUp);
}
int wisdomfour3(int x, int y) {
    return moveStep(x, y, 1, ChainEnd::FollowUp);
}
int wisdomfour4(int x, int y) {
    return endFollowUp(x, y);
}

int wisdomgoufive1() {
    return levelOneStep(3, ChainEnd::FollowUp);
}
int wisdomgoufive2(int x, int y) {
    return moveStep(x, y, 3, ChainEnd::FollowUp);
}
int wisdomgoufive3(int x, int y) {
    return moveStep(x, y, 2, ChainEnd::FollowUp);
}
int wisdomgoufive4(int x, int y) {
    return moveStep(x, y, 1, ChainEnd::FollowUp);
}
int wisdomgoufive5(int x, int y) {
    return endFollowUp(x, y);
}

// With no moves, the level-one shape and the moving shape that gives the answer share one empty
// cell on different lines.
int wisdomsee1() {
    return levelOneStep(0, ChainEnd::FollowUp);
}
int wisdomsee2(int x, int y) {
    return endFollowUp(x, y);
}
