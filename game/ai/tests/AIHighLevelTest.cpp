// The decisions of the pattern engine: the fixed answers, the thresholds
// (White first), the gate of a lost position with the correction, and one
// position for each search, with the step that decides it named.

#include <gtest/gtest.h>

#include <cstring>

#include "AIHighLevelStages.h"
#include "PatternChains.h"
#include "PatternCombos.h"
#include "PatternGrid.h"
#include "PatternMaps.h"
#include "PatternPairs.h"
#include "PatternState.h"
#include "PatternTestSupport.h"
#include "PositionSuite.h"
#include "ai/Think.h"
#include "board/LineMeasure.h"

namespace {

using AIHighLevelTest = PatternEngineTest;

// The cell (7, 8) is the same whether the lone stone is in the centre, in the corner or on the
// edge, so the ratings around the stone play no part. The stage is checked too, because a search
// could also reach (7, 8) by its own means.
TEST_F(AIHighLevelTest, OneStoneIsAnsweredOnSevenEight) {
    for (int level = 4; level <= 7; ++level) {
        // The list's element type is deduced from the entry spelled std::pair. The bare braces
        // give nothing to deduce from, so one entry has to keep the type name.
        for (const auto& [x, y] : {std::pair{7, 7}, {0, 0}, {14, 3}}) {
            // A new board for each pass keeps the stone count at one. A board declared outside the
            // loops would gather stones and leave the one-stone case.
            TestBoard b;
            b.cells[x][y] = kBlackCell;
            const PatternAnswerAt a = patternThink(level, b.cells);
            EXPECT_EQ(a.x, 7);
            EXPECT_EQ(a.y, 8);
            EXPECT_EQ(a.stage, PatternStage::OneStone);
        }
    }
}

// Here the only stone sits on the fixed answer itself, so the engine has to move away from it.
// This is the one-stone position that the previous test leaves out.
TEST_F(AIHighLevelTest, OneStoneOnSevenEightIsCorrectedToTheBestBlendedCell) {
    // The maps are not mixed yet: White's is empty and Black's rates the
    // eight neighbours 3 each, so the blend takes the first of them in scan
    // order.
    TestBoard b;
    b.cells[7][8] = kBlackCell;
    const PatternAnswerAt a = patternThink(4, b.cells);
    // The blend weighs White's map 0.6 and Black's 0.4, so each neighbour gets 0.4 * 3 = 1.2. The
    // scan runs through y inside x, which makes (6, 7) the first neighbour of (7, 8), ahead of (6,
    // 8), (6, 9) and those with a larger x.
    EXPECT_EQ(a.x, 6);
    EXPECT_EQ(a.y, 7);
    EXPECT_EQ(a.stage, PatternStage::Corrected);
}

// The opening cell (8, 8) differs from the one-stone answer (7, 8), so mixing up the two fixed
// answers would show in x as well as in the stage. One board serves the four levels: a stone left
// behind by one call would change the next answer.
TEST_F(AIHighLevelTest, EmptyBoardOpensOnEightEight) {
    TestBoard b;
    for (int level = 4; level <= 7; ++level) {
        const PatternAnswerAt a = patternThink(level, b.cells);
        EXPECT_EQ(a.x, 8);
        EXPECT_EQ(a.y, 8);
        EXPECT_EQ(a.stage, PatternStage::Opening);
    }
}

// In the first and third boards both sides have a threat, so the order of the thresholds decides
// the cell. The first would give (5, 9) if Black's four were looked at first, and (6, 3) when
// White's is.
TEST_F(AIHighLevelTest, ThresholdsDecideWhiteFirst) {
    struct Case {
        const char* name;
        // x is the column and y the row of the drawing, both counted from 0. In the first board
        // row 3 has White in columns 2 to 5, so the free end is x = 6, y = 3.
        int x, y;
        PatternStage stage;
        const char* board;
    };
    // Each four is closed at one end by a stone of the other side, such as X at (1, 3) or O at (2,
    // 9). That leaves a single completing cell, so the expected answer does not hang on a tie
    // rule.
    const Case cases[] = {
        {"White completes its own five before blocking Black's", 6, 3, PatternStage::White998, R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . X O O O O . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         O X X X X . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)"},
        {"Black's four with one completing cell is blocked", 7, 9, PatternStage::Black998, R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . O . . . .
         . . . . . . . . . . . O . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . O X X X X . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)"},
        // Both ends of White's three rate alike for White; (4, 6) also lies on a
        // diagonal with a Black stone, and a fifth of Black's rating tips it.
        {"White's open three becomes an open four before Black's is blocked", 4, 6,
         PatternStage::White25, R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . O . . . . . . . . . .
         . . . . O . . . . . . . . . .
         . . . . O . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . X X X . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)"},
    };
    for (const Case& c : cases) {
        const TestBoard b = drawn(c.board);
        // One expected cell and stage serve all four levels: the searches that only the higher
        // levels run must not get ahead of a threshold.
        for (int level = 4; level <= 7; ++level) {
            const PatternAnswerAt a = patternThink(level, b.cells);
            EXPECT_EQ(a.x, c.x) << c.name << ", level " << level;
            EXPECT_EQ(a.y, c.y) << c.name << ", level " << level;
            EXPECT_EQ(a.stage, c.stage) << c.name << ", level " << level;
        }
    }
}

// Black threatens two cells and one move can block only one of them, while White has no win of its
// own. The engine then has to report NoAnswer and leave wisex and wisey as they were before the
// call.
TEST_F(AIHighLevelTest, TwoLostCellsAndNothingToWinLeaveTheAnswerInPlace) {
    // A board cannot produce these maps: a Black rating of 1800 needs a five
    // (no other shapes add up to it), and the cross-mix then lifts White's
    // rating of that cell to 400. So the maps are set by hand.
    TestBoard b;
    b.cells[3][3] = kWhiteCell;
    b.cells[9][9] = kBlackCell;
    Number = 2;
    // This has to come before the maps are cleared, since it fills them from the two stones. It
    // also leaves the grid with White as the examined side. Calling it after the ratings are set
    // would overwrite them.
    PatternComputeMaps(b.cells);
    std::memset(Mark1, 0, sizeof Mark1);
    std::memset(Mark2, 0, sizeof Mark2);
    // The mix gives White 0.2 * 1790 = 358 for this cell, short of the 400 a real five would leave
    // there, while Black's own rating passes 1800.
    Mark2[5][5] = 1790.0f;  // 1790 + 0.1 * (0.2 * 1790) = 1825.8 after the mix
    Mark2[6][6] = 1790.0f;
    // The answer is preset to the cell of the White stone. Searches answer with empty cells, so
    // finding (3, 3) afterwards shows that nothing wrote a new answer, not that a search happened
    // to pick the same cell.
    PatternAnswer(3, 3);
    // Entering below patternThink keeps the ratings set by hand, because the maps are taken as
    // they stand. The cross-mix still runs inside this call, which is why the values above are
    // given before the mix.
    PatternWiseFromMaps(PatternLevelParam(7), b.cells);
    EXPECT_EQ(Fail, 2);
    EXPECT_EQ(Win, 0);
    EXPECT_EQ(PatternLastStage(), PatternStage::NoAnswer);
    EXPECT_EQ(wisex, 3);
    EXPECT_EQ(wisey, 3);
}

// One position for each search, with the level that runs it. Levels 4 and 5
// never get past GouAdd and the last Gouzhuhe (refused here: chance is 0).
// White's blocked four leaves (9, 3) between (9, 4) and (9, 5) on one
// line, each rated 9 for White, with a White move shape from (9, 3).
const char* const kGouAddBoard = R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . X . . . . . .
         . . . . . . . . O . . . . . .
         . . . . . . . . O . . . . . .
         . . . . . . . . O . . . . . .
         . . . . . . X . O . . . . . .
         . . . . . . . . X . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . X . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)";

// A position with the level it is played at, the stage that must decide it and the cell that stage
// must answer. The cell is given as column, then row.
struct StageCase {
    int level;
    PatternStage stage;
    int x, y;
    const char* board;
};

// A position must get through the steps ahead of its own stage without an answer, so moving one
// stone can hand the decision to another stage. The AddF and AddJ boards show the same figure in
// both colours: stones at (5, 2) and (2, 5) on the diagonal x + y = 7, Black in one and White in
// the other, each answered on that diagonal at (1, 6). In the Blend board (6, 7) and (7, 7) both
// touch White's (6, 6) and Black's (7, 8), and (6, 7) comes first in scan order.
const StageCase kStageCases[] = {
    {4, PatternStage::Blend, 6, 7, R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . O . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . X . O . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)"},
    {6, PatternStage::AddF, 1, 6, R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . X . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . X . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . X . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)"},
    {6, PatternStage::GouzhuheRepeated, 8, 4, R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . X O . . . . . . . .
         . . . . . . . . . O . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . X . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . X . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)"},
    {6, PatternStage::ChainFour, 10, 7, R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . O . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . X . . . . . . . .
         . . . . . . . O . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . X O . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)"},
    {6, PatternStage::ChainOne, 8, 4, R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . O . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . O . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . O . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)"},
    {6, PatternStage::ChainTwo, 6, 7, R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . X . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . O . . . . . . .
         . . . . . . . X . . . . . . .
         . . . . . . . O . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)"},
    {6, PatternStage::ZhuheBlack, 6, 6, R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . O . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . X . . . . . . .
         . . . . . X . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . X . . O . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)"},
    {6, PatternStage::ZhuheWhite, 7, 8, R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . X . . . . . . . .
         . . . . . . . . X . . . . . .
         . . . . . . . . O . . . . . .
         . . . . . X . . . . . . . . .
         . . . . . . . . O . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)"},
    {7, PatternStage::AddJ, 1, 6, R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . O . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . O . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . X . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)"},
    {7, PatternStage::ChainThree, 9, 4, R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . O . . . . .
         . . . . . . O X . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)"},
    {4, PatternStage::GouAdd, 9, 4, kGouAddBoard},
};

TEST_F(AIHighLevelTest, EachSearchDecidesItsPosition) {
    for (const StageCase& c : kStageCases) {
        const TestBoard b = drawn(c.board);
        const PatternAnswerAt a = patternThink(c.level, b.cells);
        const char* name = PatternStageName(c.stage);
        // The message names both stages, so a failure tells which step took the decision from the
        // expected one.
        EXPECT_EQ(a.stage, c.stage) << name << " got " << PatternStageName(a.stage);
        EXPECT_EQ(a.x, c.x) << name;
        EXPECT_EQ(a.y, c.y) << name;
        // This looks at the cell the engine gave, not the one in the table, so an answer on a
        // stone is reported even when the expected cell is wrong as well.
        EXPECT_EQ(b.cells[a.x][a.y], kEmptyCell) << name;
    }
}

// GouAdd is first reached through patternThink, then called directly on the maps that run left
// behind. Changing single ratings in Mark1 between the calls shows that the choice between (9, 4)
// and (9, 5) follows the ratings and not just the order of the cells.
TEST_F(AIHighLevelTest, GouAddAnswersTheBetterRatedPairCell) {
    const TestBoard b = drawn(kGouAddBoard);
    const PatternAnswerAt a = patternThink(4, b.cells);
    // The direct calls below work on the state of this run, so there is no point in going on if
    // another stage ended it.
    ASSERT_EQ(a.stage, PatternStage::GouAdd);
    EXPECT_EQ(a.x, 9);  // equal ratings: the first pair cell
    EXPECT_EQ(a.y, 4);
    // 12 against the 9 of (9, 4) makes the second pair cell the better one. The maps must not be
    // computed again before the next call, or this value would be lost.
    Mark1[9][5] = 12.0f;
    ASSERT_TRUE(GouAdd(b.cells));
    EXPECT_EQ(wisex, 9);
    EXPECT_EQ(wisey, 5);
    // 13 against 12 turns the choice back to the first cell. This rules out a search that simply
    // keeps the last cell it meets. Both cells have x = 9, so checking y is enough.
    Mark1[9][4] = 13.0f;
    ASSERT_TRUE(GouAdd(b.cells));
    EXPECT_EQ(wisey, 4);
}

// Each half has two steps: the full engine must end in the blend, then the refused search is
// called directly and must succeed. Without the second step a search that finds nothing at all
// would pass as refused.
TEST_F(AIHighLevelTest, ChanceRefusesTheLoosestSearchesOneTimeInSix) {
    // Chain see and the last Gouzhuhe find a cell here, but with chance 0
    // their answer is refused and the blend decides.
    const TestBoard see = drawn(R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . O X O . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)");
    // Level 6 is needed here, because levels 4 and 5 do not run the chain searches. The second
    // half can use level 4, which does reach the last Gouzhuhe.
    EXPECT_EQ(patternThink(6, see.cells).stage, PatternStage::Blend);
    // (6, 4) touches both White stones; the first move shape from it leads
    // along the other diagonal to (4, 6).
    PatternFillGrid(see.cells, kWhiteCell);
    // The search takes no board and reads the grid, so the grid has to be filled for White just
    // before the call.
    ASSERT_TRUE(wisdomsee1());
    EXPECT_EQ(wisex, 4);
    EXPECT_EQ(wisey, 6);

    const TestBoard gou = drawn(R"(
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . O . . . . . . . . . . .
         . . . . X . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . O . . . . . . .
         . . . X O . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .
         . . . . . . . . . . . . . . .)");
    EXPECT_EQ(patternThink(4, gou.cells).stage, PatternStage::Blend);
    // The direct call starts from a zero count instead of whatever the run above left in it.
    Count = 0;
    EXPECT_TRUE(Gouzhuhe(1, gou.cells));
    // Only the emptiness of the cell is checked. Unlike the first half, this one does not fix
    // which cell the search finds.
    EXPECT_EQ(gou.cells[wisex][wisey], kEmptyCell);
}

// The two levels are compared with each other, not with stored answers, so a change that moves
// both in the same way passes here. The stage is compared as well, since two different steps can
// agree on a cell.
TEST_F(AIHighLevelTest, LevelsFourAndFiveDecideAlike) {
    const auto suite = loadDefaultPositionSuite();
    // With an empty suite the loop would check nothing and the test would still pass, so loading
    // no positions counts as a failure.
    ASSERT_FALSE(suite.empty());
    for (const SuitePosition& p : suite) {
        const PatternAnswerAt four = patternThink(4, p.board);
        const PatternAnswerAt five = patternThink(5, p.board);
        EXPECT_EQ(four.x, five.x) << boardToString(p.board);
        EXPECT_EQ(four.y, five.y) << boardToString(p.board);
        EXPECT_EQ(four.stage, five.stage) << boardToString(p.board);
    }
}

TEST_F(AIHighLevelTest, AnswersAreEmptyCellsAndTheBoardIsOnlyRead) {
    // Every record lookup also asserts that the cell it probes is empty.
    const auto suite = loadDefaultPositionSuite();
    for (const SuitePosition& p : suite) {
        for (int level = 4; level <= 7; ++level) {
            // The engine gets a copy, and the suite's own board stays as the reference for the
            // comparison at the end of the pass.
            SuitePosition copy = p;
            const PatternAnswerAt a = patternThink(level, copy.board);
            // The next check uses the answer as an index into the board, so an answer outside it
            // has to stop the test here.
            ASSERT_TRUE(PtInBroad(a.x, a.y));
            EXPECT_EQ(copy.board[a.x][a.y], kEmptyCell)
                << "level " << level << " " << PatternStageName(a.stage) << " "
                << boardToString(p.board);
            // Comparing the whole board catches a stone that was tried and not taken back, even
            // when the answer itself is a good one.
            EXPECT_EQ(std::memcmp(copy.board, p.board, sizeof copy.board), 0);
        }
    }
}

// With no empty cell there is nothing to answer, and the engine has to say so through bContinue
// instead of returning a cell. That flag belongs to the result of runThink, so this test goes
// through it and not through patternThink.
TEST_F(AIHighLevelTest, FullBoardEndsInTheTwoPlySearchFindingNothing) {
    // The random draws stay below 1.0, so a density of 1.0 puts a stone on all 225 cells. The
    // fixed seed gives the same mix of colours on every run.
    TestBoard b = randomBoard(4, 1.0);
    for (int level = 4; level <= 7; ++level) {
        const ThinkResult r = runThink(level, 7, 7, kBlackCell, b.cells);
        EXPECT_FALSE(r.bContinue) << level;
    }
}

}  // namespace
