/*
 * Pins down how GetSameColor measures the run of one colour through a point in four directions,
 * and how its per-cell step SameColorAdder behaves. Each case draws a board, measures '*' and
 * compares a count, a number of open ends and an end offset per direction, plus the tags left in
 * the run. A five stops the measure, so the entries of later directions then read 0. The same call
 * is repeated with null for the two optional arrays, which may not change the count or the run.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "BoardDiagram.h"
#include "board/LineMeasure.h"

namespace {

struct MeasureCase {
    const char* name;
    const char* diagram;  // '*' is the measured point
    unsigned char star;   // what the point holds
    int colour;
    // With true an empty point is passed over: "X X * X X" counts 4, both sides joined and the
    // point itself left out. With false an empty point breaks the run like any other empty cell.
    bool skip;
    // Indexed by direction, horizontal first and vertical second. open goes from 0 to 2, and end
    // is the offset of the run's last stone from the point: with '*' in column 7 and the last
    // stone in column 9 it is 2. A run that fills offsets +1 to +4 is the exception: it reports 3,
    // and the empty cell behind it is not counted as an open end.
    std::array<int, 4> count, open, end;
    // Not gathered over the directions: the row of three at the edge ends with {105}, which is 7 *
    // 15 + 0, the lone point as the last direction saw it. After a five it holds the tags of that
    // five.
    std::vector<int> run;  // after the call
};

// Names the case in test output.
void PrintTo(const MeasureCase& c, std::ostream* os) {
    *os << c.name;
}

// Two cases worth tracing. In the broken run, the gap in column 5 cuts off columns 3 and 4, so
// columns 6 to 10 make the five, with tags 111 to 115 and end 10 - 7 = 3. In the last case the
// White stone in column 3 does not matter, because the empty column 4 is nearer to the run and
// leaves that side open; White in column 7 closes the other side, so open is 1.
const MeasureCase kCases[] = {
    {"LoneStoneIsOpenEverywhere",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . * . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     kWhiteCell,
     kWhiteCell,
     false,
     {1, 1, 1, 1},
     {2, 2, 2, 2},
     {0, 0, 0, 0},
     {112}},
    {"FiveInFirstDirectionStopsTheMeasure",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . X X * X X . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     kBlackCell,
     kBlackCell,
     false,
     {5, 0, 0, 0},
     {2, 0, 0, 0},
     {2, 0, 0, 0},
     {110, 111, 112, 113, 114}},
    {"BrokenRunBeforeThePointIsDropped",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . X X . X * X X X . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     kBlackCell,
     kBlackCell,
     false,
     {5, 0, 0, 0},
     {2, 0, 0, 0},
     {3, 0, 0, 0},
     {111, 112, 113, 114, 115}},
    {"RunAtTheBoardEdgeHasOneOpenEnd",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        * O O . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     kWhiteCell,
     kWhiteCell,
     false,
     {3, 1, 1, 1},
     {1, 2, 1, 1},
     {2, 0, 0, 0},
     {105}},
    {"RunFillingOffsetsOneToFourReportsEndThree",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . * X X X X . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     // The empty point is not skipped: it breaks the run, which then starts
     // at offset +1.
     kEmptyCell,
     kBlackCell,
     false,
     {4, 0, 0, 0},
     {1, 2, 2, 2},
     {3, 0, 0, 0},
     {}},
    {"SkippedPointJoinsBothSides",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . X X * X X . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     kEmptyCell,
     kBlackCell,
     true,
     {4, 0, 0, 0},
     {2, 2, 2, 2},
     {2, 0, 0, 0},
     {}},
    {"OtherColourClosesBothEnds",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . O X X * O . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     kBlackCell,
     kBlackCell,
     false,
     {3, 1, 1, 1},
     {0, 2, 2, 2},
     {0, 0, 0, 0},
     {112}},
    {"OnlyTheLastBreakingCellDecidesTheNegativeEnd",
     R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . O . X * O X . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     kBlackCell,
     kBlackCell,
     false,
     {2, 1, 1, 1},
     {1, 2, 2, 2},
     {0, 0, 0, 0},
     {111}},
};

class LineMeasure : public testing::TestWithParam<MeasureCase> {};

TEST_P(LineMeasure, ReportsCountOpenEndAndRun) {
    const MeasureCase& c = GetParam();
    // Left uninitialised: the test relies on drawBoard to write all 225 cells.
    unsigned char board[kBoardSize][kBoardSize];
    const DrawnCell point = drawBoard(c.diagram, board, c.star);
    RunList run;
    // Uninitialised as well, so GetSameColor has to write all four entries, even for directions it
    // skips after a five. Otherwise the expected zeros would be compared with garbage.
    int count[4], open[4], end[4];
    GetSameColor(point.x, point.y, run, c.colour, count, board, end, c.skip, open);
    EXPECT_EQ(std::to_array(count), c.count);
    EXPECT_EQ(std::to_array(open), c.open);
    EXPECT_EQ(std::to_array(end), c.end);
    EXPECT_EQ(std::vector<int>(run.begin(), run.end()), c.run);

    // Without the optional arrays the counts and the run are the same.
    RunList bare;
    int bareCount[4];
    GetSameColor(point.x, point.y, bare, c.colour, bareCount, board, nullptr, c.skip, nullptr);
    EXPECT_EQ(std::to_array(bareCount), c.count);
    EXPECT_EQ(std::vector<int>(bare.begin(), bare.end()), c.run);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineMeasure, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineMeasureStep, AdderCountsBreaksAndStops) {
    unsigned char board[kBoardSize][kBoardSize] = {};
    // The first index is x and the second y, so this is column 1 of row 0, with tag 0 * 15 + 1 =
    // 1.
    board[1][0] = kBlackCell;
    board[2][0] = kWhiteCell;
    RunList run;
    int count = 0;
    bool stop = false;
    int open = 0;
    SameColorAdder(1, 0, kBlackCell, true, run, count, stop, board, &open);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(run.size(), 1);
    EXPECT_EQ(run[0], 1);
    // After the point, an empty cell ends the run: stop is set and open rises from 0 to 1.
    SameColorAdder(0, 0, kBlackCell, false, run, count, stop, board, &open);  // empty after
    EXPECT_TRUE(stop);
    EXPECT_EQ(open, 1);
    stop = false;
    // Before the point, a stone of the other colour throws away what was gathered so far: count
    // goes from 1 to 0, the run is emptied and open falls back to 0, so a new run can start nearer
    // the point.
    SameColorAdder(2, 0, kBlackCell, true, run, count, stop, board, &open);  // other, before
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(run.empty());
    EXPECT_EQ(open, 0);
    // Valid coordinates go from 0 to 14 on both axes, so 15 and -1 are the first values outside.
    EXPECT_TRUE(PtInBroad(0, 14));
    EXPECT_FALSE(PtInBroad(15, 0));
    EXPECT_FALSE(PtInBroad(0, -1));
}

}  // namespace
