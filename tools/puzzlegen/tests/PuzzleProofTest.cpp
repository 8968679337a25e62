/*
 * Tests of provePuzzle and findMainLine on small drawn positions. A table of start boards and move
 * lines states which of the four verdicts must fail, and one parameterized test checks them all.
 * The later tests check that proving leaves global game state alone, that a found line has the
 * asked length and proves, and how a White block chosen by the caller shapes its end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DrawnBoard.h"
#include "MainLine.h"
#include "PuzzleProof.h"
#include "TestBoards.h"
#include "board/GameGlobals.h"
#include "board/PlayUIBase.h"

namespace {

// Black moves stand at even indices. (8, 7) makes a four on row 7 and White fills (7, 7); (9, 8)
// then makes a diagonal four with five-points (5, 4) and (10, 9), White takes one and Black the
// other.
const std::vector<int> kFourThreeLine = {at(8, 7), at(7, 7), at(9, 8), at(10, 9), at(5, 4)};

struct Stone {
    int cell;
    unsigned char colour;
};

// Which verdicts a case expects to fail.
enum Fails : unsigned { kNone = 0, kForced = 1, kAllowed = 2, kWhiteHasFour = 4, kShorter = 8 };

struct ProofCase {
    const char* name;
    const char* diagram;
    std::vector<Stone> added;  // to the diagram
    std::vector<int> line;
    unsigned fails;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes.
void PrintTo(const ProofCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr unsigned char X = kBlackCell;
constexpr unsigned char O = kWhiteCell;

// In WhiteFour the Black stone at (9, 1) closes one end of White's four on row 1, which leaves
// (14, 1) as its five-point. EndsWithWhite has an even number of moves, so Black never completes a
// five.
const ProofCase kCases[] = {
    {"Sound", kFourThree, {}, kFourThreeLine, kNone},
    {"DoubleFourForbidden",
     kFourThreeAndClosedThree,
     {},
     {at(8, 7), at(7, 7), at(9, 8), at(9, 7), at(10, 9)},
     kAllowed},
    // The diagonal's lower five-point makes six.
    {"OverlineFive",
     kFourThree,
     {{at(11, 10), X}},
     {at(8, 7), at(7, 7), at(9, 8), at(5, 4), at(10, 9)},
     kForced | kAllowed},
    {"WhiteFour",
     kFourThree,
     {{at(9, 1), X}, {at(10, 1), O}, {at(11, 1), O}, {at(12, 1), O}, {at(13, 1), O}},
     kFourThreeLine,
     kWhiteHasFour},
    {"ReplyNotABlock",
     kFourThree,
     {},
     {at(8, 7), at(0, 0), at(9, 8), at(10, 9), at(5, 4)},
     kForced},
    // An open three on row 11: its open four wins in two.
    {"ShorterWin",
     kFourThree,
     {{at(5, 11), X}, {at(6, 11), X}, {at(7, 11), X}},
     kFourThreeLine,
     kShorter},
    {"EndsWithWhite", kFourThree, {}, {at(8, 7), at(7, 7)}, kForced},
};

class ProofTest : public testing::TestWithParam<ProofCase> {};

TEST_P(ProofTest, Verdicts) {
    const ProofCase& c = GetParam();
    VcfSearch vcf(1000000);
    ThreatBoard start = drawn(c.diagram);
    for (const Stone& s : c.added) start.place(s.cell, s.colour);
    const PuzzleProof p = provePuzzle(start, c.line, vcf);
    // Each verdict is compared with the absence of its bit, so a verdict that fails unexpectedly
    // is caught as well as one that wrongly passes.
    EXPECT_EQ(p.forced, (c.fails & kForced) == 0) << p.failure;
    EXPECT_EQ(p.allowed, (c.fails & kAllowed) == 0) << p.failure;
    EXPECT_EQ(p.whiteNoFour, (c.fails & kWhiteHasFour) == 0) << p.failure;
    EXPECT_EQ(p.noShorter, (c.fails & kShorter) == 0) << p.failure;
    // The failure text must be empty exactly when the whole proof holds.
    EXPECT_EQ(p.failure.empty(), p.holds());
}

INSTANTIATE_TEST_SUITE_P(Table, ProofTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProofTest, LeavesTheGameBoardAndRuleSwitchAlone) {
    // A stone on a cell that is empty in the diagram, so that a proof writing to the game's board
    // would show.
    PlayUIBase::m_iPositionPiece[0][0] = kWhiteCell;
    g_bHandCut = false;
    VcfSearch vcf(1000000);
    EXPECT_TRUE(provePuzzle(drawn(kFourThree), kFourThreeLine, vcf).holds());
    EXPECT_EQ(PlayUIBase::m_iPositionPiece[0][0], kWhiteCell);
    EXPECT_FALSE(g_bHandCut);
    // Cleared again because the board is static and outlives this test.
    PlayUIBase::m_iPositionPiece[0][0] = kEmptyCell;
}

TEST(MainLineTest, FindsTheExactLengthOnly) {
    VcfSearch vcf(1000000);
    const ThreatBoard start = drawn(kFourThree);
    const std::vector<int> line = findMainLine(start, 3, vcf, nullptr, 10000);
    // Three Black moves with two White replies between them: 2 * 3 - 1 = 5.
    ASSERT_EQ(line.size(), 5u);
    EXPECT_TRUE(provePuzzle(start, line, vcf).holds());
    EXPECT_TRUE(findMainLine(start, 2, vcf, nullptr, 10000).empty());
    // The diagonal opened upwards instead of the refused double four.
    const std::vector<int> around =
        findMainLine(drawn(kFourThreeAndClosedThree), 3, vcf, nullptr, 10000);
    ASSERT_EQ(around.size(), 5u);
    // Index 2 is Black's second move; (9, 8) here would make a four on column 9 and on the
    // diagonal at once.
    EXPECT_EQ(around[2], at(5, 4));
    EXPECT_TRUE(provePuzzle(drawn(kFourThreeAndClosedThree), around, vcf).holds());
}

TEST(MainLineTest, WhiteChoosesAmongTheLastFivePoints) {
    VcfSearch vcf(1000000);
    const ThreatBoard start = drawn(kFourThree);
    // The first line found opens the diagonal at (5, 4): (4, 3) and (9, 8)
    // are left.
    const WhiteBlockChoice lower = [](ThreatBoard&, int) { return at(9, 8); };
    const std::vector<int> line = findMainLine(start, 3, vcf, lower, 10000);
    ASSERT_EQ(line.size(), 5u);
    // Index 3 is White's last block and index 4 Black's five on the point left over.
    EXPECT_EQ(line[3], at(9, 8));
    EXPECT_EQ(line[4], at(4, 3));
    // An answer that is no block falls back on the first five-point.
    const WhiteBlockChoice elsewhere = [](ThreatBoard&, int) { return at(0, 0); };
    EXPECT_EQ(findMainLine(start, 3, vcf, elsewhere, 10000)[3], at(4, 3));
}

}  // namespace
