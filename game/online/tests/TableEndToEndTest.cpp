// Whole games at a real fivara-server: the game's own table logic against a
// second player. The game keeps one connection per process (SocketThread is
// a process-wide singleton, and so are the user caches), so the second
// player is a raw protocol peer on its own loopback connection, logged in
// as a guest with its own device id.
#include "RawPeer.h"
#include "TableFixture.h"

#ifdef FIVARA_SERVER_BINARY

using namespace onlinetest;
using namespace protocol;

namespace {

class TableEndToEnd : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        startServer(serverFlags);
        hall = makeHall(hr);
        ASSERT_TRUE(connectAndLogIn(*hall, hr)) << server->logText();
        ASSERT_TRUE(hall->requestRoomList());
        ASSERT_TRUE(frameUntil([&] { return hr.count("rooms") == 1; }));
        for (int i = 0; i < SaveRoomListModule::getInstance()->getRoomCount(); ++i) {
            const room_info* r = SaveRoomListModule::getInstance()->getPublicRoomInfo(i);
            if (r && r->minPoints == 0) {
                room = r->roomId;
                break;
            }
        }
        ASSERT_NE(room, -1);
        SaveSelectGameModule::getInstance()->setCurrentRoom(room);
        ASSERT_TRUE(hall->requestEnterRoom(room));
        ASSERT_TRUE(frameUntil([&] { return hr.count("enter") == 1; }));
        ASSERT_EQ(hr.calls.back(), "enter ok");
        me = SaveUserInfoModule::getInstance()->getUserLogonResult()->userId;
        startPoints = SaveUserInfoModule::getInstance()->getUserLogonResult()->points;

        peer.emplace(RawPeer::connectTo(server->port("game")));
        ASSERT_TRUE(peer->connected());
        LoginRequest login;
        login.gameId = kDefaultGameId;
        login.deviceId = "second-player-device";
        login.appVersion = "1.0";
        login.packageName = "org.fivara.game";
        peer->send(kCmdLogin, login);
        std::optional<user_back> back;
        ASSERT_TRUE(frameUntil(
            [&] { return (back = peer->takeBody<user_back>(kCmdLoginAccepted)).has_value(); }, 5));
        peerId = back->userId;
        peer->send(kCmdEnterRoom, RoomAndUserRequest{room, peerId});
        ASSERT_TRUE(frameUntil([&] { return peer->has(kCmdRoomEntered); }, 5));
    }
    void TearDown() override {
        logic.reset();
        hall.reset();
        peer.reset();
        TableTest::TearDown();
    }

    // The game asks first, the second player right after; both are seated.
    void pairUp() {
        logic = engine::makeRef<FivaraOnlineLogic>(&r);
        ASSERT_EQ(logic->sendAgreeGame(), 1);
        frames(0.3);
        peer->send(kCmdAskPairing, RoomAndUserRequest{room, peerId});
        ASSERT_TRUE(
            frameUntil([&] { return r.count("turn 0") == 1 && peer->has(kCmdPairDone); }, 10))
            << server->logText();
        std::vector<player_info> players;
        ASSERT_TRUE(decodeList(*peer->take(kCmdPairDone), players));
        for (const auto& p : players)
            if (p.userId == peerId) {
                peerSeat = p.seat;
                peerRoute = RoutingPrefix{room, p.deskId, peerId};
            }
        mySeat = logic->getMySeat();
        ASSERT_TRUE(validSeat(mySeat));
        ASSERT_EQ(peerSeat, 1 - mySeat);
        EXPECT_EQ(r.count("start"), 1);
    }
    // Sends a table message as the player at `seat`.
    template <class T>
    void sendAs(int seat, uint16_t cmd, const T& body) {
        if (seat == mySeat)
            ASSERT_TRUE(logic->sendTableBody(cmd, body));
        else
            peer->sendRouted(cmd, peerRoute, body);
    }
    // A move by `seat`, accepted by the server: the game hears its echo.
    void play(int seat, int x, int y) {
        const std::string echo = "move " + std::to_string(seat) + " " + std::to_string(x) + " " +
                                 std::to_string(y) + " " + std::to_string(seat + 1);
        const int before = r.count(echo);
        sendAs(seat, kCmdMove, MoveChessPieceStruct{seat, x, y, seat + 1});
        ASSERT_TRUE(frameUntil([&] { return r.count(echo) == before + 1; }, 5))
            << server->logText();
    }
    // Five rounds without a line: Black along row 0, White along row 14,
    // every other point.
    void fiveQuietRounds() {
        for (int i = 0; i < 5; ++i) {
            play(0, 2 * i, 0);
            play(1, 2 * i, 14);
        }
    }

    std::vector<std::string> serverFlags;
    Recorder hr;
    engine::RefPtr<HallLogic> hall;
    PlayRecorder r;
    engine::RefPtr<FivaraOnlineLogic> logic;
    std::optional<RawPeer> peer;
    int room = -1;
    uint32_t me = 0;
    int64_t startPoints = 0;
    uint32_t peerId = 0;
    int mySeat = -1;
    int peerSeat = -1;
    RoutingPrefix peerRoute;
};

TEST_F(TableEndToEnd, TwoPlayersArePairedAndPlayToAFiveAndBothSeeTheSameGame) {
    pairUp();
    // The board skins cross: each side hears the other's.
    std::optional<PropUseInfo> mine;
    ASSERT_TRUE(frameUntil(
        [&] { return (mine = peer->takeBody<PropUseInfo>(kCmdPropUse)).has_value(); }, 5));
    EXPECT_EQ(mine->userId, me);
    EXPECT_EQ(mine->seat, mySeat);
    peer->sendRouted(kCmdPropUse, peerRoute, PropUseInfo{peerId, peerSeat, 0});
    ASSERT_TRUE(frameUntil([&] { return r.count("skin") == 1; }, 5));
    for (int i = 0; i < 4; ++i) {
        play(0, 7, 3 + i);
        play(1, 0, i);
    }
    play(0, 7, 7);
    ASSERT_TRUE(frameUntil([&] { return r.count("over") == 1; }, 5));
    EXPECT_EQ(r.last().rfind("over 0 1 ", 0), 0u) << r.last();
    std::optional<GameOverStruct> peerOver;
    ASSERT_TRUE(frameUntil(
        [&] { return (peerOver = peer->takeBody<GameOverStruct>(kCmdGameOver)).has_value(); }, 5));
    EXPECT_TRUE(peerOver->hasFive());
    EXPECT_GT(peerOver->change[0], 0);
    EXPECT_LT(peerOver->change[1], 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(peerOver->fiveX[i], 7);
        EXPECT_EQ(peerOver->fiveY[i], 3 + i);
    }
    // The second player saw the same nine moves.
    int echoes = 0;
    while (peer->take(kCmdMoveMade)) ++echoes;
    EXPECT_EQ(echoes, 9);
    // The new points reach the login reply.
    const int64_t expected = std::max<int64_t>(-30, startPoints + peerOver->change[mySeat]);
    EXPECT_TRUE(frameUntil(
        [&] { return SaveUserInfoModule::getInstance()->getUserLogonResult()->points == expected; },
        5));
}

TEST_F(TableEndToEnd, ATakeBackAgreedAndOneRefusedAndQuickChatBothWays) {
    pairUp();
    play(0, 7, 7);
    play(1, 8, 8);
    // White asks to take its move back; Black refuses, then agrees.
    for (int agree : {0, 1}) {
        const int asked = r.count("takeback? 1");
        sendAs(1, kCmdPullBack, RequestPullBack{1});
        ASSERT_TRUE(frameUntil([&] { return r.count("takeback? 1") == asked + 1; }, 5));
        RequestPullBackResult answer;
        answer.seat = 0;
        answer.agreed = static_cast<uint8_t>(agree);
        sendAs(0, kCmdPullBackAnswer, answer);
        ASSERT_TRUE(
            frameUntil([&] { return r.count("takeback 0 " + std::to_string(agree)) == 1; }, 5));
    }
    EXPECT_EQ(r.count("takeback 0 1 8 8 7 7"), 1);  // White's stone off, Black's the last again
    ASSERT_TRUE(frameUntil([&] { return r.last() == "turn 1 30"; }, 5));
    play(1, 9, 9);  // the point taken back is free again at White's turn

    sendAs(peerSeat, kCmdChat, GameChatStruct{4, peerSeat});
    ASSERT_TRUE(frameUntil([&] { return r.count("chat 4 " + std::to_string(peerSeat)) == 1; }, 5));
    sendAs(mySeat, kCmdChat, GameChatStruct{2, mySeat});
    ASSERT_TRUE(frameUntil(
        [&] {
            return peer->has(kCmdChat) && peer->takeBody<GameChatStruct>(kCmdChat)->phrase == 2;
        },
        5));
}

TEST_F(TableEndToEnd, ADrawRefusedThenAgreedEndsTheGameWithoutPoints) {
    pairUp();
    fiveQuietRounds();
    sendAs(0, kCmdDraw, RequestPullBack{0});
    ASSERT_TRUE(frameUntil([&] { return r.count("draw? 0") == 1; }, 5));
    sendAs(1, kCmdDrawAnswer, RequestPullBackResult{1, 0, 0, 0, 0, 0});
    ASSERT_TRUE(frameUntil([&] { return r.count("draw 1 0") == 1; }, 5));
    sendAs(0, kCmdDraw, RequestPullBack{0});
    ASSERT_TRUE(frameUntil([&] { return r.count("draw? 0") == 2; }, 5));
    sendAs(1, kCmdDrawAnswer, RequestPullBackResult{1, 1, 0, 0, 0, 0});
    ASSERT_TRUE(frameUntil([&] { return r.count("over") == 1; }, 5));
    EXPECT_EQ(r.count("draw 1 1"), 1);
    EXPECT_EQ(r.last(), "over 0 0 0 0");
}

TEST_F(TableEndToEnd, AMoveTheServerRefusesBringsTheTruePositionAndGivingUpLoses) {
    pairUp();
    fiveQuietRounds();
    // Black to move: the game's move is out of turn (White) or onto an
    // occupied point (Black); then one off the board, then one with the
    // other player's seat. Each is answered with the true position and
    // changes nothing.
    sendAs(mySeat, kCmdMove, MoveChessPieceStruct{mySeat, 0, 14, mySeat + 1});
    ASSERT_TRUE(frameUntil([&] { return r.count("station") == 1; }, 5)) << server->logText();
    EXPECT_EQ(r.last(), "station 0 30 8 14");
    EXPECT_EQ(r.board[0][14], 2);
    EXPECT_EQ(r.board[8][0], 1);
    EXPECT_EQ(r.board[9][9], 0);
    sendAs(mySeat, kCmdMove, MoveChessPieceStruct{mySeat, 15, 3, mySeat + 1});
    ASSERT_TRUE(frameUntil([&] { return r.count("station") == 2; }, 5));
    // A spoofed seat: the other player's seat and stone.
    const int other = 1 - mySeat;
    sendAs(mySeat, kCmdMove, MoveChessPieceStruct{other, 9, 9, other + 1});
    ASSERT_TRUE(frameUntil([&] { return r.count("station") == 3; }, 5));
    EXPECT_EQ(r.board[9][9], 0);
    EXPECT_EQ(r.count("move"), 10);

    sendAs(1, kCmdGiveUp, RequestPullBack{1});
    ASSERT_TRUE(frameUntil([&] { return r.count("over") == 1; }, 5));
    EXPECT_EQ(r.last().rfind("over 2 0 ", 0), 0u) << r.last();
}

TEST_F(TableEndToEnd, AGameLeftByTheSecondPlayerIsWonAndTheTableEmpties) {
    pairUp();
    peer->send(kCmdLeaveTable, RoomAndUserRequest{room, peerId});
    ASSERT_TRUE(frameUntil([&] { return r.count("over") == 1 && r.count("up") == 1; }, 5));
    EXPECT_EQ(r.calls[r.calls.size() - 2].rfind("over 3 0 ", 0), 0u);
    EXPECT_EQ(r.last(), "up " + std::to_string(peerId) + " " + std::to_string(peerSeat));
    EXPECT_EQ(SaveUserInfoModule::getInstance()->findPlayerInfo(peerId), nullptr);
    EXPECT_EQ(lobbies, 0);
    // The user leaves too: the server answers 0xB105 and the lobby opens.
    ASSERT_TRUE(logic->sendUserUp());
    ASSERT_TRUE(frameUntil([&] { return lobbies == 1; }, 5));
}

TEST_F(TableEndToEnd, AfterALostConnectionTheGameLogsInAgainAndReturnsToTheSamePosition) {
    pairUp();
    play(0, 7, 7);
    play(1, 6, 6);
    SocketThread::getInstance()->shutdown();
    ASSERT_TRUE(frameUntil([&] { return peer->has(kCmdPlayerCut); }, 5));
    logic->LoginBeforeConnect(&hr);
    ASSERT_TRUE(frameUntil([&] { return hr.count("connect") == 2; }));
    ASSERT_EQ(hr.calls.back(), "connect ok");
    ASSERT_TRUE(logic->requestLogin("", "", 0));
    ASSERT_TRUE(
        frameUntil([&] { return r.count("relogged 1") == 1 && r.count("state 2") == 1; }, 5));
    ASSERT_TRUE(logic->sendReComeGame());
    ASSERT_TRUE(frameUntil([&] { return r.count("station") == 1 && r.count("turn 0") == 2; }, 5));
    EXPECT_EQ(r.board[7][7], 1);
    EXPECT_EQ(r.board[6][6], 2);
    EXPECT_EQ(logic->getMySeat(), mySeat);
    ASSERT_TRUE(frameUntil([&] { return peer->has(kCmdPlayerReCome); }, 5));
    play(0, 7, 8);  // the game goes on
}

class TableQuickClocks : public TableEndToEnd {
  protected:
    TableQuickClocks() {
        serverFlags = {"--turn-seconds",       "2", "--answer-seconds", "0.5",
                       "--house-wait-seconds", "1"};
    }
};

TEST_F(TableQuickClocks, ThePlayerWhoseTimeRunsOutLoses) {
    pairUp();
    play(0, 7, 7);  // White never moves
    ASSERT_TRUE(frameUntil([&] { return r.count("over") == 1; }, 120));
    EXPECT_EQ(r.last().rfind("over 1 0 ", 0), 0u) << r.last();
    EXPECT_EQ(r.count("move"), 1);
}

TEST_F(TableQuickClocks, ATakeBackLeftUnansweredIsRefused) {
    pairUp();
    play(0, 7, 7);
    play(1, 8, 8);
    sendAs(1, kCmdPullBack, RequestPullBack{1});
    ASSERT_TRUE(frameUntil([&] { return r.count("takeback? 1") == 1; }, 5));
    ASSERT_TRUE(frameUntil([&] { return r.count("takeback ") == 1; }, 60));
    EXPECT_EQ(r.last(), "takeback 0 0 0 0 0 0");
    EXPECT_EQ(r.count("over"), 0);
}

TEST_F(TableQuickClocks, APlayerAloneGetsAHousePlayer) {
    logic = engine::makeRef<FivaraOnlineLogic>(&r);
    ASSERT_EQ(logic->sendAgreeGame(), 1);
    ASSERT_TRUE(frameUntil([&] { return r.count("turn 0") == 1; }, 120)) << server->logText();
    mySeat = logic->getMySeat();
    ASSERT_TRUE(validSeat(mySeat));
    const protocol::player_info* house =
        SaveUserInfoModule::getInstance()->getPlayerInfo(1 - mySeat);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->userId, 1u);
    // The house player moves in its turn: the centre on an empty board.
    if (mySeat == 0) {
        ASSERT_TRUE(logic->sendTableBody(kCmdMove, MoveChessPieceStruct{0, 0, 0, 1}));
        ASSERT_TRUE(frameUntil([&] { return r.count("move 1 ") == 1; }, 120));
    } else {
        ASSERT_TRUE(frameUntil([&] { return r.count("move 0 7 7 1") == 1; }, 120));
    }
}

}  // namespace

#endif
