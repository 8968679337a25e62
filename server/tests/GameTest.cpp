// The rules of one game over its own board value, without clocks or sockets.
#include <gtest/gtest.h>

#include <vector>

#include "board/PlayUIBase.h"
#include "table/Game.h"

namespace server {
namespace {

TEST(GameTest, AFullBoardWithoutAFiveIsADraw) {
    // Pairs of columns shifted by row: no line of either colour is longer
    // than two, and Black has 113 points to White's 112.
    std::vector<Point> black, white;
    for (int32_t x = 0; x < kBoardSize; ++x)
        for (int32_t y = 0; y < kBoardSize; ++y)
            ((x / 2 + y) % 2 == 0 ? black : white).push_back({x, y});
    ASSERT_EQ(black.size(), 113u);
    Game g;
    for (size_t i = 0; i < black.size(); ++i) {
        MoveVerdict v = g.place(0, black[i].x, black[i].y);
        if (i + 1 == black.size()) {
            EXPECT_EQ(v, MoveVerdict::FullBoard);
            break;
        }
        ASSERT_EQ(v, MoveVerdict::Placed) << i;
        ASSERT_EQ(g.place(1, white[i].x, white[i].y), MoveVerdict::Placed) << i;
    }
    EXPECT_TRUE(g.over());
    EXPECT_EQ(g.place(1, 0, 0), MoveVerdict::Over);
}

TEST(GameTest, RefusesWhatIsNotTheMoversAndKeepsItsOwnBoard) {
    Game g;
    EXPECT_EQ(g.place(1, 7, 7), MoveVerdict::NotYourTurn);
    EXPECT_EQ(g.place(0, -1, 7), MoveVerdict::OffBoard);
    EXPECT_EQ(g.place(0, 7, 15), MoveVerdict::OffBoard);
    EXPECT_EQ(g.place(0, 7, 7), MoveVerdict::Placed);
    EXPECT_EQ(g.place(1, 7, 7), MoveVerdict::Occupied);
    EXPECT_EQ(g.stoneAt(7, 7), 1);
    EXPECT_EQ(PlayUIBase::m_iPositionPiece[7][7], kEmptyCell);  // never the shared board
}

TEST(GameTest, AFiveOnADiagonalWinsWithItsPointsFromTheLowestX) {
    Game g;
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(g.place(0, 5 + i, 9 - i), MoveVerdict::Placed);  // falling diagonal
        ASSERT_EQ(g.place(1, i, 0), MoveVerdict::Placed);
    }
    // The fifth stone lands at the upper end: the line is reported from x 4.
    EXPECT_EQ(g.place(0, 4, 10), MoveVerdict::Five);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(g.five()[i], (Point{4 + i, 10 - i}));
}

TEST(GameTest, TakeBackAndRequestLimits) {
    Game g;
    EXPECT_FALSE(g.mayAskPullBack(0));  // nothing placed yet
    ASSERT_EQ(g.place(0, 7, 7), MoveVerdict::Placed);
    EXPECT_TRUE(g.mayAskPullBack(0));
    EXPECT_FALSE(g.mayAskPullBack(1));
    g.countPullBack(0);
    EXPECT_EQ(g.pullBack(0), (Point{7, 7}));
    EXPECT_EQ(g.seatToMove(), 0);
    EXPECT_EQ(g.stoneAt(7, 7), 0);
    EXPECT_EQ(g.pullBacksLeft(0), 2);
    EXPECT_FALSE(g.mayGiveUp());
    EXPECT_FALSE(g.mayOfferDraw(0));
    for (int32_t x = 0; x < 8; x += 2) {
        ASSERT_EQ(g.place(0, x, 0), MoveVerdict::Placed);
        ASSERT_EQ(g.place(1, x, 14), MoveVerdict::Placed);
    }
    EXPECT_EQ(g.round(), 5);
    EXPECT_TRUE(g.mayGiveUp());
    EXPECT_TRUE(g.mayOfferDraw(0));
    EXPECT_FALSE(g.mayOfferDraw(1));  // not White's turn
    for (int i = 0; i < 3; ++i) g.countDrawOffer(0);
    EXPECT_FALSE(g.mayOfferDraw(0));
}

}  // namespace
}  // namespace server
