// The result screen's line for each way a game ends, and the table's way
// through it: the five ringed first, then the result, then the idle table.
#include "OnlineTableFixture.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "online/FivaraOnlineGameOverLayer.h"
#include "online/FivaraOnlinePlayScene.h"

using namespace screentest;
using namespace FivaraOnline;

namespace {

// Feeds hand-made game-over messages to a table opened without a server and checks what the result
// screen makes of them. The player sits at seat 1, so change[1] is the player's own gain or loss.
class OnlineGameOver : public OnlineTableTest {
  protected:
    void SetUp() override {
        OnlineTableTest::SetUp();
        openTable(1);
    }
    // The two changes sum to zero: mine = 12 gives change[1] = 12 and change[0] = -12. The five
    // points (3,7) to (7,7) are filled in even when five is 0, so it is the flag that says whether
    // there is a five.
    static GameOverStruct over(int reason, int64_t mine, bool five = false) {
        GameOverStruct o;
        o.reason = reason;
        o.five = five ? 1 : 0;
        o.change[1] = mine;
        o.change[0] = -mine;
        for (int i = 0; i < 5; ++i) {
            o.fiveX[i] = 3 + i;
            o.fiveY[i] = 7;
        }
        return o;
    }
};

TEST_F(OnlineGameOver, TheResultLineNamesTheRoomTheRoundsAndHowTheGameEnded) {
    using R = GameOverStruct::Reason;
    // On the board, five alone picks the ending: a win of 12 and a loss of 8 read the same, and no
    // five means a draw. For a timeout or giving up, the sign of seat 1's change tells whether the
    // opponent or the player did it. A friend table takes the place of the level's room name, as
    // in the row with level 1 and friendTable set.
    const struct {
        GameOverStruct over;
        int level;
        bool friendTable;
        const char* line;
    } cases[] = {
        {over(R::kOnBoard, 12, true), 1, false, "新手场，第9局，五子连珠"},
        {over(R::kOnBoard, -8, true), 2, false, "普通场，第9局，五子连珠"},
        {over(R::kOnBoard, 0), 3, false, "高手场，第9局，和棋"},
        {over(R::kTimeOut, 5), 1, false, "新手场，第9局，对手超时"},
        {over(R::kTimeOut, -5), 1, false, "新手场，第9局，您已超时"},
        {over(R::kGaveUp, 5), 1, true, "好友场，第9局，对手认输"},
        {over(R::kGaveUp, -5), 2, false, "普通场，第9局，您已认输"},
        {over(R::kLeft, 10), 3, false, "高手场，第9局，对手中途逃跑"},
        {over(R::kLeft, -10), 3, false, "高手场，第9局，"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gameOverResultLine(c.over, 1, 9, c.level, c.friendTable), c.line) << c.line;
    }
}

TEST_F(OnlineGameOver, AFiveIsRingedBeforeTheResultAndClosingGivesTheIdleTable) {
    // One stone is enough, because the five comes from the message and not from the board. The
    // stone is there so that the end of the test can show the board was cleared.
    MoveChessPieceStruct move{1, 7, 7, 2};
    table->dealPlayerMoveChessPieces(&move);
    ASSERT_EQ(table->stoneAt(7, 7), 2);
    GameOverStruct five = over(GameOverStruct::kOnBoard, 12, true);
    table->dealGameOver(&five);
    frame();
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kOver);
    EXPECT_NE(table->getRoot()->findByName("img_guangquan"), nullptr);
    EXPECT_EQ(find(FivaraOnlineGameOverLayer::kName), nullptr);
    // The result was still absent one frame after the game ended; this wait outlasts the time the
    // ring is shown alone.
    wait(2.1);
    auto* result = dynamic_cast<FivaraOnlineGameOverLayer*>(find(FivaraOnlineGameOverLayer::kName));
    ASSERT_NE(result, nullptr);
    auto* change =
        engine::ui::Helper::seekWidgetByName<engine::ui::Text>(result->getRoot(), "text_change");
    ASSERT_NE(change, nullptr);
    // The plus sign is added for a gain; a loss carries its own minus.
    EXPECT_EQ(change->getString(), "+12");

    tapNamed("btn_close");
    EXPECT_EQ(find(FivaraOnlineGameOverLayer::kName), nullptr);
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kIdle);
    EXPECT_EQ(table->stoneAt(7, 7), 0);
    EXPECT_EQ(table->getRoot()->findByName("img_guangquan"), nullptr);
}

// There is no five to ring, so the result has to be there after a single frame, without the wait
// of the test before.
TEST_F(OnlineGameOver, ALossWithoutAFiveShowsTheResultAtOnce) {
    GameOverStruct timeOut = over(GameOverStruct::kTimeOut, -6);
    table->dealGameOver(&timeOut);
    frame();
    auto* result = dynamic_cast<FivaraOnlineGameOverLayer*>(find(FivaraOnlineGameOverLayer::kName));
    ASSERT_NE(result, nullptr);
    auto* change =
        engine::ui::Helper::seekWidgetByName<engine::ui::Text>(result->getRoot(), "text_change");
    EXPECT_EQ(change->getString(), "-6");
}

}  // namespace
