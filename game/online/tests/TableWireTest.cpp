// The table logic over a real socket, with the test playing the server: the
// frames it sends are decoded on the game's connection thread and handed to
// the listener in later frames; what the logic sends arrives with its
// routing prefix.
#include "RawPeer.h"
#include "TableFixture.h"

using namespace onlinetest;
using namespace protocol;

namespace {

class TableWire : public TableTest {
  protected:
    // The game connected to a server played by the test.
    RawPeer connectToFakeServer() {
        EXPECT_TRUE(SocketThread::getInstance()->openWithIP("127.0.0.1", fake.port()));
        return RawPeer(fake.accept());
    }
    looptest::Listener fake;
};

TEST_F(TableWire, AGameAsTheServerSendsItReachesTheScreenInOrderAndBadValuesDoNot) {
    RawPeer server = connectToFakeServer();
    ASSERT_TRUE(server.connected());
    logIn();
    inRoom(kRoom);
    PlayRecorder r;
    auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
    ASSERT_EQ(logic->sendAgreeGame(), 1);
    ASSERT_TRUE(frameUntil([&] { return server.has(kCmdAskPairing); }, 5));
    EXPECT_EQ(server.takeBody<RoomAndUserRequest>(kCmdAskPairing),
              (RoomAndUserRequest{kRoom, kMe}));

    server.sendRaw(kCmdPairDone, playerList({player(kOther, 0, 8), player(kMe, 1, 8)}));
    server.sendRaw(kCmdGameStart, {});
    server.send(kCmdCallMove, CallMoveStruct{0, 30});
    server.send(kCmdMoveMade, MoveChessPieceStruct{0, 7, 7, 1});
    server.sendRaw(kCmdMoveMade, encodeBody(MoveChessPieceStruct{1, 15, 7, 2}));  // off the board
    server.send(kCmdCallMove, CallMoveStruct{1, 30});
    ASSERT_TRUE(frameUntil([&] { return r.count("turn 1") == 1; }, 5));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"seat 1", "load 0 88", "load 1 77", "start",
                                                 "turn 0 30", "move 0 7 7 1", "turn 1 30"}));
    RoutingPrefix route;
    PropUseInfo skin;
    ASSERT_TRUE(frameUntil([&] { return server.has(kCmdPropUse); }, 5));
    ASSERT_TRUE(server.takeRouted(kCmdPropUse, route, skin));
    EXPECT_EQ(route, (RoutingPrefix{kRoom, 8, kMe}));
    EXPECT_EQ(skin.seat, 1);

    ASSERT_TRUE(logic->sendTableBody(kCmdMove, MoveChessPieceStruct{1, 8, 8, 2}));
    MoveChessPieceStruct move;
    ASSERT_TRUE(frameUntil([&] { return server.has(kCmdMove); }, 5));
    ASSERT_TRUE(server.takeRouted(kCmdMove, route, move));
    EXPECT_EQ(move, (MoveChessPieceStruct{1, 8, 8, 2}));

    GameOverStruct over;
    over.reason = GameOverStruct::kGaveUp;
    over.change[0] = -10;
    over.change[1] = 10;
    server.send(kCmdChat, GameChatStruct{3, 0});
    server.send(kCmdGameOver, over);
    server.send(kCmdCurrencyPush, CurrencyUpdate{kMe, 3, 20, 0, 10, 0});
    ASSERT_TRUE(frameUntil([&] { return r.count("over") == 1; }, 5));
    EXPECT_EQ(r.last(), "over 2 0 -10 10");
    EXPECT_EQ(r.calls[r.calls.size() - 2], "chat 3 0");
    ASSERT_TRUE(frameUntil(
        [&] { return SaveUserInfoModule::getInstance()->getUserLogonResult()->points == 10; }, 5));

    // The server takes the user off the table: back to the lobby.
    server.sendRaw(kCmdLeftTable, {});
    ASSERT_TRUE(frameUntil([&] { return lobbies == 1; }, 5));
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getPlayerCount(), 0);
}

}  // namespace
