#include <gtest/gtest.h>

#include <vector>

#include "DrawnBoard.h"
#include "PositionSuite.h"
#include "ReferenceSolver.h"
#include "SelfPlay.h"
#include "ShortWin.h"
#include "TestBoards.h"
#include "VcfSearch.h"

namespace {

// The four-three again, with a second closed three (column 9) whose four
// at (9, 8) also meets the diagonal. Each order of Black's fours lets
// White's forced block make a White four: (7, 7) joins White's column 7,
// (9, 7) White's row 7 (an open four there).
constexpr const char* kCounterFours = R"(
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . X . . . . . . . .
    . . . . . . . X . . . . . . .
    . . . O X X X . . . O O O . .
    . . . . . . . O . . . . . . .
    . . . . . . . O . X . . . . .
    . . . . . . . O . X . . . . .
    . . . . . . . . . X . . . . .
    . . . . . . . . . O . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .)";

// Two open twos that one stone turns into two open threes: a win in three
// moves without a single four first.
constexpr const char* kDoubleThree = R"(
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . X . . . . . .
    . . . . . . . . X . . . . . .
    . . . . . . X X . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .)";

// The same, and White has a three of its own: its four in reply gains the
// move it needs.
constexpr const char* kDoubleThreeAgainstAThree = R"(
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . X . . . . . .
    . . . . . . . . X . . . . . .
    . . . . . . X X . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    O O O . . . . . . . . . . . .
    . . . . . . . . . . . . . . .)";

struct KnownAnswer {
    const char* name;
    const char* diagram;
    int shortestFours;  // 0: none within 6
    bool withinThree;
};

void PrintTo(const KnownAnswer& k, std::ostream* os) {
    *os << k.name;
}

const KnownAnswer kKnown[] = {
    {"FourThree", kFourThree, 3, true},
    {"CounterFoursStopIt", kCounterFours, 0, false},
    {"WithoutCounterFours", kFourThreeAndClosedThree, 3, true},
    {"DoubleThree", kDoubleThree, 0, true},
    {"DoubleThreeAgainstAThree", kDoubleThreeAgainstAThree, 0, false},
};

class KnownAnswerTest : public testing::TestWithParam<KnownAnswer> {};

TEST_P(KnownAnswerTest, ShortestWin) {
    const KnownAnswer& k = GetParam();
    ThreatBoard b = drawn(k.diagram);
    const ThreatBoard before = b;
    VcfSearch vcf(1000000);
    int moves = 0;
    const SearchAnswer a = vcf.shortest(b, 6, moves);
    EXPECT_EQ(a, k.shortestFours == 0 ? SearchAnswer::NoWin : SearchAnswer::Win);
    if (k.shortestFours != 0) {
        EXPECT_EQ(moves, k.shortestFours);
    }
    EXPECT_EQ(winsWithinThree(b), k.withinThree);
    EXPECT_EQ(b.hash(), before.hash()) << "the searches put the board back";
}

INSTANTIATE_TEST_SUITE_P(Table, KnownAnswerTest, testing::ValuesIn(kKnown),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VcfSearchTest, BudgetGivesUnknownNotNoWin) {
    ThreatBoard b = drawn(kCounterFours);
    VcfSearch tiny(1);
    EXPECT_EQ(tiny.winsWithin(b, 6), SearchAnswer::Unknown);
}

// Both colourings of every position of the engines' benchmark suite, as if
// Black were to move: the solver agrees with the plain searches.
class AgainstReferenceTest : public testing::Test {
  protected:
    static std::vector<ThreatBoard> views() {
        std::vector<ThreatBoard> out;
        for (const SuitePosition& p : loadDefaultPositionSuite()) {
            out.emplace_back(p.board);
            out.push_back(swapColours(out.back()));
        }
        return out;
    }
};

TEST_F(AgainstReferenceTest, WinsByFours) {
    VcfSearch vcf(10000000);
    int wins = 0;
    for (ThreatBoard& b : views()) {
        reference::Board plain(b);
        for (int depth = 1; depth <= 4; ++depth) {
            const bool expected = reference::vcf(plain, depth);
            ASSERT_EQ(vcf.winsWithin(b, depth) == SearchAnswer::Win, expected)
                << "depth " << depth << "\n"
                << boardToDiagram(b.cells());
            wins += expected;
        }
    }
    EXPECT_GT(wins, 50) << "the suite holds wins to compare";
}

TEST_F(AgainstReferenceTest, WinsWithinTwoAndThree) {
    int threes = 0;
    for (ThreatBoard& b : views()) {
        reference::Board plain(b);
        ASSERT_EQ(winsWithinTwo(b), reference::withinTwo(plain)) << boardToDiagram(b.cells());
        const bool expected = reference::withinThree(plain);
        ASSERT_EQ(winsWithinThree(b), expected) << boardToDiagram(b.cells());
        threes += expected;
    }
    EXPECT_GT(threes, 5);
}

}  // namespace
