// The two pattern maps on small positions worked out by hand, their
// cross-mix, the best-cell tie rule and the blend.

#include <gtest/gtest.h>

#include "PatternGrid.h"
#include "PatternMaps.h"
#include "PatternState.h"
#include "PatternTable.h"
#include "PatternTestSupport.h"

namespace {

using PatternMapsTest = PatternEngineTest;

TEST_F(PatternMapsTest, LoneStoneRatesItsLinesOnlyForItsColour) {
    // Next to a lone stone three shapes match on its line ("X+", ".X+..",
    // "..X+." or their mirrors), two cells away one (".X.+."), three cells
    // away one (".X..+."), four away none.
    TestBoard b;
    b.cells[7][7] = kBlackCell;
    PatternComputeMaps(b.cells);
    struct Case {
        int x, y;
        float black;
    };
    const Case cases[] = {{6, 6, 3}, {7, 8, 3},  {8, 6, 3}, {9, 7, 1}, {7, 5, 1}, {10, 10, 1},
                          {4, 7, 1}, {11, 7, 0}, {3, 3, 0}, {8, 9, 0}, {7, 7, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mark2[c.x][c.y], c.black) << c.x << "," << c.y;
        EXPECT_EQ(Mark1[c.x][c.y], 0.0f) << c.x << "," << c.y;
    }
    // The grid is left with White as the examined side.
    EXPECT_EQ(EXIST[7][7], White);
}

TEST_F(PatternMapsTest, OpenThreeEndSumsEveryShapeOnItsLine) {
    // (8, 7) beyond X X X: open four 200, both one-end fours 20 + 20, the
    // two "XX+" 2 and the one "X+" 1 = 243; no other line has a stone.
    TestBoard b;
    b.cells[5][7] = b.cells[6][7] = b.cells[7][7] = kBlackCell;
    PatternComputeMaps(b.cells);
    EXPECT_EQ(Mark2[8][7], 243.0f);
    PatternCrossMix();
    EXPECT_FLOAT_EQ(Mark1[8][7], 48.6f);
    EXPECT_FLOAT_EQ(Mark2[8][7], 243.0f + 4.86f);
}

TEST_F(PatternMapsTest, AStoneOfTheOtherSideClosesTheShapes) {
    // O X X + . . : of the shapes here only "OXX+..", "XX+" and "X+" hold
    // (1 + 2 + 1); the open three ".XX+.." does not.
    TestBoard b;
    b.cells[4][7] = kWhiteCell;
    b.cells[5][7] = b.cells[6][7] = kBlackCell;
    PatternComputeMaps(b.cells);
    EXPECT_EQ(Mark2[7][7], 4.0f);
}

TEST_F(PatternMapsTest, BestCellKeepsTheEarliestWithoutChance) {
    static float map[15][15];
    for (auto& column : map) {
        for (float& v : column) v = 0.0f;
    }
    map[3][4] = 5.0f;
    map[9][1] = 5.0f;
    map[2][2] = 4.0f;
    const PatternBest b = PatternBestCell(map);
    EXPECT_EQ(b.value, 5.0f);
    EXPECT_EQ(b.x, 3);
    EXPECT_EQ(b.y, 4);
}

TEST_F(PatternMapsTest, BlendAnswersTheFirstLargestCellAboveZero) {
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) Mark1[x][y] = Mark2[x][y] = 0.0f;
    }
    PatternAnswer(1, 1);
    EXPECT_FALSE(PatternBlendAnswer());
    EXPECT_EQ(wisex, 1);
    EXPECT_EQ(wisey, 1);
    Mark1[4][4] = 10.0f;  // 6
    Mark2[2][9] = 15.0f;  // 6
    Mark2[3][0] = 5.0f;   // 2
    EXPECT_TRUE(PatternBlendAnswer());
    EXPECT_EQ(wisex, 2);
    EXPECT_EQ(wisey, 9);
    EXPECT_FLOAT_EQ(Mark[4][4], 6.0f);
}

}  // namespace
