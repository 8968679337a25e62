/*
 * Checks which Black moves the forbidden rule refuses, at three levels: handCut on whole boards,
 * the horizontal scanners on single rows, and the shape tests on bare count arrays. The table of
 * diagrams feeds both a parameterized test, with the rule on and Black to move, and a loop that
 * expects each shape to be allowed once either condition is dropped. The candidate stone is on the
 * board before handCut is asked, and the call must leave the board as it was.
 */
#include <gtest/gtest.h>

#include "BoardDiagram.h"
#include "board/GameGlobals.h"
#include "board/PlayUIBase.h"

namespace {

// '*' is the new Black stone; the forbidden rule is on and Black is to move.
struct HandCutCase {
    // Becomes part of the googletest name, so it has to be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* diagram;
    bool forbidden;
};

// Names the case in test output.
void PrintTo(const HandCutCase& c, std::ostream* os) {
    *os << c.name;
}

// The shapes differ in what decides the answer. Five stones in a row are allowed but six are not,
// one closed four is allowed but two are refused, and a four with one open three passes where two
// open threes do not. A three shut by White or by the edge no longer counts, so its open partner
// stands alone. The last case fills columns 3 to 7, which is five, yet a vertical and a diagonal
// three through the same stone still get it refused.
const HandCutCase kCases[] = {
    {"DoubleOpenThree", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . X X * . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     true},
    {"FiveStonesWithAGapOnEachSide", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . X . X * X . X . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     true},
    {"FiveStonesWithTwoGapsOneSideSplit", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . X . X X * . X . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     true},
    {"Overline", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . X X X X X * . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     true},
    {"FiveIsAllowed", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . X X X X * . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     false},
    {"ClosedFourAlone", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . O X X * X . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     false},
    {"DoubleClosedFour", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . O . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . O X X * X . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     true},
    {"FourAndOpenThree", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . X X X * . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     false},
    {"SplitThreeAlone", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . X . X * . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     false},
    {"SplitThreeAndOpenThree", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . X . X * . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     true},
    {"ThreeBlockedByWhite", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . . . . X . . . . . . .
        . . . . O X X * . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     false},
    {"ThreeBlockedByTheEdge", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . X . . . . . . . . . . . .
        . . X . . . . . . . . . . . .
        X X * . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     false},
    {"OpenThreeAndSplitFourOnOneLine", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . X X * . X . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     false},
    {"FiveWithDoubleThreeIsRefused", R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . X . X . . . . . . .
        . . . . . . X X . . . . . . .
        . . . X X X X * . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
     true},
};

class RulesTest : public testing::Test {
  protected:
    void SetUp() override { g_bHandCut = true; }
    // The switch is global and would otherwise stay on for whatever test runs next in the same
    // process.
    void TearDown() override { g_bHandCut = false; }

    // Draws the case with the candidate on the board, as the controller does.
    DrawnCell draw(const char* diagram) {
        return drawBoard(diagram, PlayUIBase::m_iPositionPiece, kBlackCell);
    }

    PlayUIBase ui;
};

class HandCut : public RulesTest, public testing::WithParamInterface<HandCutCase> {};

TEST_P(HandCut, RefusesOrAllows) {
    const DrawnCell cell = draw(GetParam().diagram);
    // Taken before the call, so that a cell handCut changed and failed to restore shows up as a
    // difference.
    const std::string before = boardToString(PlayUIBase::m_iPositionPiece);
    // A single line can be enough for a refusal: in "X . X * X . X" from column 3, filling column
    // 4 gives five at 3 to 7 and filling column 8 gives five at 5 to 9.
    EXPECT_EQ(ui.handCut(cell.x, cell.y), GetParam().forbidden);
    EXPECT_EQ(boardToString(PlayUIBase::m_iPositionPiece), before);
    EXPECT_EQ(ui.getPlayer(), 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HandCut, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both conditions must hold before a shape matters, so each half drops just one: first the switch
// with Black to move, then Black's turn with the switch on.
TEST_F(RulesTest, RuleOffOrWhiteToMoveAllowsEverything) {
    for (const HandCutCase& c : kCases) {
        const DrawnCell cell = draw(c.diagram);
        g_bHandCut = false;
        // Needed on each pass, since the previous shape left the player at 0.
        ui.setPlayer(1);
        EXPECT_FALSE(ui.handCut(cell.x, cell.y)) << c.name;
        g_bHandCut = true;
        ui.setPlayer(0);
        EXPECT_FALSE(ui.handCut(cell.x, cell.y)) << c.name;
    }
}

struct ScanCounts {
    // Length of the unbroken run through the candidate, itself included.
    int contiguous;
    // Stones counted when the scan may also step over an empty cell on each side, such as 5 for "X
    // . X * X . X".
    int gapped;
    // Counts the gaps crossed toward larger x, not the stones behind them: "X * . X X" and "X X *
    // . X" both read 1.
    int gapForward;
    int gapBackward;
};

ScanCounts scanHorizontal(PlayUIBase& ui, const DrawnCell& cell) {
    ScanCounts s{1, 1, 0, 0};
    // The row comes first here and the column second, the reverse of handCut(x, y). Swapped, a '*'
    // in column 5 of row 7 would be looked up in column 7 of row 5.
    ui.cmpHorizonDir(cell.y, cell.x, s.contiguous);
    ui.cmpHorizonNoneDir(cell.y, cell.x, s.gapped, s.gapForward, s.gapBackward);
    return s;
}

// A closed three falls back to the candidate alone: "O X X *" has three touching stones but
// expects {1, 1, 0, 0}, and the board edge acts the same way. A closed two keeps its stones, so "O
// X * . X X" gives 2 contiguous and 4 gapped with one forward gap.
TEST_F(RulesTest, SplitShapesAreCountedByTheGappedScanner) {
    // _X_X*_ : a split three; X*_XX : a split four; _XX*_X : an open three
    // and a split four on one line.
    const struct {
        const char* row;
        ScanCounts expected;
    } rows[] = {
        {". . . X . X * . . . . . . . .", {2, 3, 0, 1}},
        {". . . . . X * . X X . . . . .", {2, 4, 1, 0}},
        {". . . . . X X * . X . . . . .", {3, 4, 1, 0}},
        {". . . . O X X * . . . . . . .", {1, 1, 0, 0}},
        {"X X * . . . . . . . . . . . .", {1, 1, 0, 0}},
        {". O X * . X X . . . . . . . .", {2, 4, 1, 0}},
        {". . X . X * X . X . . . . . .", {3, 5, 1, 1}},
    };
    const std::string empty = ". . . . . . . . . . . . . . .\n";
    for (const auto& r : rows) {
        std::string diagram;
        // The shape sits in row 7 with fourteen empty rows around it, so only the horizontal line
        // holds stones beyond the candidate.
        for (int y = 0; y < 15; ++y) diagram += y == 7 ? std::string(r.row) + "\n" : empty;
        const DrawnCell cell = draw(diagram.c_str());
        const ScanCounts s = scanHorizontal(ui, cell);
        // The two readings of one line can differ and both matter: "X X * . X" gives 3 and 4. The
        // board case with that shape is still allowed, so a three and a four on the same line do
        // not add up to a refusal.
        EXPECT_EQ(s.contiguous, r.expected.contiguous) << r.row;
        EXPECT_EQ(s.gapped, r.expected.gapped) << r.row;
        EXPECT_EQ(s.gapForward, r.expected.gapForward) << r.row;
        EXPECT_EQ(s.gapBackward, r.expected.gapBackward) << r.row;
    }
}

// The first four slots are the contiguous counts of the four directions and the last four are the
// gapped ones. Two threes or two fours may be drawn from different halves, as with the fours in
// slots 1 and 7, while the shapes that mix threes and fours accept a three only from the first
// half.
TEST_F(RulesTest, ShapeTestsReadTheEightCounts) {
    EXPECT_TRUE(ui.handCut_33({3, 1, 1, 1, 3, 1, 1, 1}));
    EXPECT_FALSE(ui.handCut_33({3, 1, 1, 1, 4, 1, 1, 1}));
    EXPECT_TRUE(ui.handCut_44({1, 4, 1, 1, 1, 1, 1, 4}));
    EXPECT_TRUE(ui.handCut_433({3, 3, 1, 1, 1, 4, 1, 1}));
    EXPECT_FALSE(ui.handCut_433({3, 1, 1, 1, 3, 4, 1, 1})) << "the two threes must be contiguous";
    // The three sits in slot 2, a contiguous count. The next line has it in slot 4, a gapped
    // count, and no longer matches although two fours remain.
    EXPECT_TRUE(ui.handCut_443({1, 1, 3, 1, 4, 4, 1, 1}));
    EXPECT_FALSE(ui.handCut_443({1, 1, 1, 1, 3, 4, 4, 1}));
    // The limit lies between 5 and 6: one six is enough, while two fives are no overline.
    EXPECT_TRUE(ui.handCut_long({1, 1, 1, 6, 1, 1, 1, 1}));
    EXPECT_FALSE(ui.handCut_long({5, 5, 1, 1, 1, 1, 1, 1}));
}

}  // namespace
