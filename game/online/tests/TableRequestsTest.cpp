// What the table logic sends for the screen, and what it refuses to send.
#include "TableFixture.h"
#include "engine/UserDefault.h"

using namespace onlinetest;
using namespace protocol;

namespace {

class TableRequests : public TableTest {};

TEST_F(TableRequests, AskingToPlayNeedsARoomAndTheRoomsMinimumPoints) {
    PlayRecorder r;
    auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
    logIn(99);
    EXPECT_EQ(logic->sendAgreeGame(), 0);  // no room yet
    // The minimum is inclusive: 100 points pass a minimum of 100, 99 do not. A minimum of 0 sets
    // no limit, so -30 passes, while a negative minimum still counts: -20 is below -10 and is
    // refused.
    const struct {
        int minimum;
        int64_t points;
        int sent;
    } cases[] = {{0, -30, 1}, {100, 99, 0}, {100, 100, 1}, {-10, -20, 0}};
    for (const auto& c : cases) {
        logIn(c.points);
        inRoom(kRoom, c.minimum);
        // Each round reads out[0], so messages of earlier rounds must be gone.
        out.clear();
        EXPECT_EQ(logic->sendAgreeGame(), c.sent) << c.minimum << " " << c.points;
        ASSERT_EQ(out.size(), static_cast<size_t>(c.sent));
        if (!c.sent) continue;
        RoomAndUserRequest ask;
        ASSERT_TRUE(decodeBody(out[0].body, ask));
        EXPECT_EQ(out[0].cmd, kCmdAskPairing);
        EXPECT_EQ(ask, (RoomAndUserRequest{kRoom, kMe}));
    }
}

TEST_F(TableRequests, TableMessagesCarryTheRoutingPrefixAndNeedTheUsersSeat) {
    PlayRecorder r;
    auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
    logIn();
    inRoom(kRoom);
    // Login and room are not enough: without a seat both calls report failure by their result, and
    // nothing is queued.
    EXPECT_FALSE(logic->sendTableBody(kCmdChat, GameChatStruct{2, 1}));  // not at a table
    EXPECT_EQ(logic->sendPrepared(true), 0);
    EXPECT_TRUE(out.empty());

    paired(*logic, 1);
    // The pairing has itself sent the board skin; without this, out[0] would be that message and
    // not the move.
    out.clear();
    ASSERT_TRUE(logic->sendTableBody(kCmdMove, MoveChessPieceStruct{1, 4, 5, 2}));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].route, (RoutingPrefix{kRoom, 5, kMe}));
    MoveChessPieceStruct move;
    ASSERT_TRUE(decodeBody(out[0].body, move));
    EXPECT_EQ(move, (MoveChessPieceStruct{1, 4, 5, 2}));

    // Ready: the board skin first (a stored skin out of range goes as 0).
    engine::UserDefault::getInstance()->setIntegerForKey(FivaraOnlineLogic::kBoardSkinKey, 9);
    out.clear();
    EXPECT_EQ(logic->sendPrepared(true), 1);
    EXPECT_EQ(logic->sendPrepared(false), 1);
    // Three messages from two calls: readiness sends the skin and then the request but returns 1,
    // and taking it back sends the request alone.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].cmd, kCmdPropUse);
    PropUseInfo skin;
    ASSERT_TRUE(decodeBody(out[0].body, skin));
    EXPECT_EQ(skin, (PropUseInfo{kMe, 1, 0}));
    PrepareRequest ready, notReady;
    ASSERT_TRUE(decodeBody(out[1].body, ready));
    ASSERT_TRUE(decodeBody(out[2].body, notReady));
    EXPECT_EQ(ready, (PrepareRequest{kMe, 1, 1}));
    EXPECT_EQ(notReady, (PrepareRequest{kMe, 1, 0}));

    out.clear();
    EXPECT_TRUE(logic->sendUserUp());
    ASSERT_EQ(out.size(), 1u);
    RoomAndUserRequest up;
    ASSERT_TRUE(decodeBody(out[0].body, up));
    EXPECT_EQ(out[0].cmd, kCmdLeaveTable);
    EXPECT_EQ(up, (RoomAndUserRequest{kRoom, kMe}));
}

TEST_F(TableRequests, AGoneLogicNoLongerReceivesAndAClearedListenerHearsNothing) {
    PlayRecorder r;
    {
        auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
        paired(*logic);
        logic->setPlaySceneCallBack(nullptr);
        deliverRaw(*logic, kCmdGameStart, {});
        deliverRaw(*logic, kCmdUserUp, encodeBody(UserIdBody{kOther}));
        // The three calls come from the pairing. The logic must handle both later messages without
        // a listener to call.
        EXPECT_EQ(r.calls.size(), 3u);
    }
    // The logic withdraws itself when destroyed; otherwise the socket would keep a pointer to a
    // dead object.
    EXPECT_EQ(SocketThread::getInstance()->getDispatch(), nullptr);
}

}  // namespace
