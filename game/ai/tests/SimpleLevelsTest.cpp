/*
 * Pins the cells that AIFoolish and AIMiddle choose, using boards drawn as text. Each function has
 * a table of cases, run by one parameterised test that draws the board, asks for a point and
 * compares it with the expected one. AIFoolish is also given the last stone and a colour, while
 * AIMiddle works from the board alone. Full boards have tests of their own, because there the
 * interesting result is the false return. Points are written {x, y}, with x counted from the left
 * and y from the top row.
 */
#include <gtest/gtest.h>

#include "AiTestSupport.h"
#include "ai/SimpleLevels.h"

namespace {

// One call of AIFoolish with its expected outcome.
struct FoolishCase {
    // Becomes the end of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    const char* diagram;
    // The stone whose four directions are measured. It need not be the end of its run: the
    // vertical case passes the middle stone, (7, 6).
    AIPoint last;
    // The cell code that counts as part of the line. The last case passes kEmptyCell, so there
    // empty cells form the line.
    int colour;
    AIPoint expected;
    bool found;
};

// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const FoolishCase& c, std::ostream* os) {
    *os << c.name;
}

// The cases build on each other. A free cell before the run is taken first: the stones at (7, 5)
// to (7, 7) give (7, 4). If that cell is occupied, the one after the run is used: with White on
// (6, 7) the answer is (8, 7). If both ends are closed, the first empty cell is taken, scanning y
// fastest: (0, 0) is occupied, so the answer is (0, 1) and not (1, 0).
const FoolishCase kFoolish[] = {
    {"LoneStoneTakesTheCellBeforeItAlongX",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     {7, 7},
     kBlackCell,
     {6, 7},
     true},
    {"TakenCellBeforeGivesTheCellAfter",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . O X . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     {7, 7},
     kBlackCell,
     {8, 7},
     true},
    {"LongestLineWinsAndEqualCountsTakeTheLowerDirection",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . X X . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     // Across and down both count 2: across is taken.
     {7, 7},
     kBlackCell,
     {6, 7},
     true},
    {"VerticalRunTakesTheCellAbove",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     {7, 6},
     kBlackCell,
     {7, 4},
     true},
    {"BothEndsBlockedGivesTheFirstEmptyCell",
     R"(
        X . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . O X X X O . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     {7, 7},
     kBlackCell,
     {0, 1},
     true},
    {"EmptyBoardWithColourZeroMeasuresEmptyCells",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     // What a computer playing Black is given with an empty move stack: nine
     // "stones" across, end 3, so the cell six before the centre.
     {7, 7},
     kEmptyCell,
     {1, 7},
     true},
};

class Foolish : public testing::TestWithParam<FoolishCase> {};

TEST_P(Foolish, BlocksTheLongestLineOfTheLastStone) {
    const FoolishCase& c = GetParam();
    const TestBoard b = drawn(c.diagram);
    // No case expects (-5, -5), so a call that leaves the point unwritten fails the comparison.
    AIPoint point{-5, -5};
    EXPECT_EQ(AIFoolish(point, c.last, c.colour, b.cells), c.found);
    EXPECT_EQ(point, c.expected);
}

// The generator takes the case's name in place of an index, so a failure shows up as
// Cases/Foolish.BlocksTheLongestLineOfTheLastStone/VerticalRunTakesTheCellAbove.
INSTANTIATE_TEST_SUITE_P(Cases, Foolish, testing::ValuesIn(kFoolish),
                         [](const auto& info) { return std::string(info.param.name); });

// This plain test can share the name Foolish with the fixture class above, because the
// parameterised tests are registered under Cases/Foolish, a different suite name.
TEST(Foolish, FullBoardFindsNothing) {
    TestBoard b;
    for (int x = 0; x < kBoardSize; ++x) {
        // The sum at (7, 7) is 14, which is even, so that cell is Black and agrees with the last
        // stone and colour passed below.
        for (int y = 0; y < kBoardSize; ++y) b.cells[x][y] = (x + y) % 2 ? kWhiteCell : kBlackCell;
    }
    AIPoint point;
    EXPECT_FALSE(AIFoolish(point, AIPoint{7, 7}, kBlackCell, b.cells));
}

// Needs no last stone and no found flag: AIMiddle takes only the board, and each case in the table
// expects it to succeed.
struct MiddleCase {
    const char* name;
    const char* diagram;
    AIPoint expected;
};

void PrintTo(const MiddleCase& c, std::ostream* os) {
    *os << c.name;
}

// The expected cells also fix the order among equals. Around the lone stone on (7, 7), (6, 6) is
// the first of the eight neighbours when x is the outer loop. In the second case (4, 3) would
// complete White's five, yet (4, 10), the one open end of Black's four, is expected. In the third,
// Black's three spans x 5 to 7 on row 10, and of its ends (4, 10) and (8, 10) the one with the
// smaller x is expected.
const MiddleCase kMiddle[] = {
    {"SingleBlackStoneRatesOnlyItsNeighbours",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     {6, 6}},
    {"BlockingBlacksFourBeatsCompletingOwnFive",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        O O O O . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        X X X X . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     {4, 10}},
    {"BlockingAnOpenThreeBeatsMakingAnOpenFour",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . O O O . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . X X X . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     {4, 10}},
};

class Middle : public testing::TestWithParam<MiddleCase> {};

TEST_P(Middle, PicksTheBestRatedCell) {
    const TestBoard b = drawn(GetParam().diagram);
    AIPoint point;
    EXPECT_TRUE(AIMiddle(point, b.cells));
    EXPECT_EQ(point, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Middle, testing::ValuesIn(kMiddle),
                         [](const auto& info) { return std::string(info.param.name); });

// The point is overwritten with (0, 0) even though the call fails, and (0, 0) is a valid cell.
// Callers must therefore go by the return value and not by the point.
TEST(Middle, FullBoardRatesNothing) {
    TestBoard b;
    for (auto& column : b.cells) {
        for (auto& cell : column) cell = kBlackCell;
    }
    AIPoint point{3, 3};
    EXPECT_FALSE(AIMiddle(point, b.cells));
    EXPECT_EQ(point, (AIPoint{0, 0}));
}

}  // namespace
