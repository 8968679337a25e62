// The table logic message by message: what reaches the listener and the
// caches, and what is refused before it can reach either.
#include "TableFixture.h"
#include "engine/UserDefault.h"

using namespace onlinetest;
using namespace protocol;

namespace {

// Each case declares its PlayRecorder before the logic, so the listener outlives the object that
// holds its pointer. A call arrives as one text such as "seat 1". A pairing already leaves several
// of them, which is why some cases clear the recorder after paired().
class TableMessages : public TableTest {};

template <class T>
std::vector<uint8_t> bytesOf(const T& body) {
    return encodeBody(body);
}
// A body with one int32 field overwritten.
template <class T>
std::vector<uint8_t> withField(const T& body, size_t offset, int32_t value) {
    std::vector<uint8_t> b = encodeBody(body);
    // Writes the value low byte first, so 2 becomes 02 00 00 00 and -1 becomes FF FF FF FF. The
    // unsigned cast turns a negative value into its bit pattern before the shifts. The offset is
    // not checked: offset + 4 must not exceed the encoded size.
    for (int i = 0; i < 4; ++i)
        b[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    return b;
}

TEST_F(TableMessages, ThePairingSeatsTheUserShowsBothSeatsAndSendsTheBoardSkin) {
    // Stored before the pairing because the pairing itself reads and sends it; the 3 comes back as
    // the last value of the skin message below.
    engine::UserDefault::getInstance()->setIntegerForKey(FivaraOnlineLogic::kBoardSkinKey, 3);
    PlayRecorder r;
    auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
    // Creating the logic is enough to make it the socket's dispatch target; no separate
    // registration call is needed.
    EXPECT_EQ(SocketThread::getInstance()->getDispatch(), logic.get());
    EXPECT_EQ(logic->getMySeat(), -1);
    paired(*logic, 1);
    EXPECT_EQ(logic->getMySeat(), 1);
    // The user's seat is reported before the players are loaded, so the screen knows which side is
    // its own when the two records arrive.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"seat 1", "load 0 88", "load 1 77"}));
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getPlayerCount(), 2);
    const auto skins = sentAs(kCmdPropUse);
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0].route, (RoutingPrefix{kRoom, 5, kMe}));
    PropUseInfo skin;
    ASSERT_TRUE(decodeBody(skins[0].body, skin));
    EXPECT_EQ(skin, (PropUseInfo{kMe, 1, 3}));

    // The next pairing replaces the table.
    deliverRaw(*logic, kCmdPairDone, playerList({player(kMe, 0, 6), player(99, 1, 6)}));
    // The new list puts the user at seat 0 of table 6 with player 99. The former opponent must be
    // gone from the cache, not merely joined by the new one.
    EXPECT_EQ(logic->getMySeat(), 0);
    EXPECT_EQ(SaveUserInfoModule::getInstance()->findPlayerInfo(kOther), nullptr);
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getOneselfInfo()->deskId, 6);
}

TEST_F(TableMessages, APairingWithoutTheUsersRecordOrWithABadSeatIsIgnored) {
    PlayRecorder r;
    auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
    logIn();
    inRoom(kRoom);
    // Three refusals follow: a list without the user, a list with the user at seat 2, and an empty
    // body. They share one set of checks afterwards, so a leak from any of them fails the case.
    deliverRaw(*logic, kCmdPairDone, playerList({player(kOther, 0), player(99, 1)}));
    player_info badSeat = player(kMe, 1);
    std::vector<uint8_t> list = playerList({player(kOther, 0), badSeat});
    // Skips the first record, then goes to the seat field 36 bytes into the second. The field is
    // little-endian and held 1, so changing its low byte alone makes it 2, one past the last seat.
    list[player_info::kBytes + 36] = 2;  // the user's record at seat 2
    deliverRaw(*logic, kCmdPairDone, list);
    deliverRaw(*logic, kCmdPairDone, {});
    EXPECT_EQ(logic->getMySeat(), -1);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getPlayerCount(), 0);
    // A refused pairing must not send the board skin either, as an accepted one does.
    EXPECT_TRUE(out.empty());

    // A table the user holds is not replaced by one the user is not at.
    paired(*logic, 0);
    // Drops the calls of the valid pairing, so that the empty list checked below can only concern
    // the refused one.
    r.calls.clear();
    deliverRaw(*logic, kCmdPairDone, playerList({player(99, 0)}));
    EXPECT_EQ(logic->getMySeat(), 0);
    EXPECT_NE(SaveUserInfoModule::getInstance()->findPlayerInfo(kOther), nullptr);
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(TableMessages, AtAFriendTableThePlayersSitInListOrder) {
    PlayRecorder r;
    auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
    logIn();
    inRoom(kFriendRoom);
    deliverRaw(*logic, kCmdPairDone, playerList({player(kMe, 1), player(kOther, 0)}));
    // The same pairing command gives "sit" calls here, where an ordinary room gives "load". The
    // user stands first in the list and so sits first, although at seat 1.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"seat 1", "sit 1 77", "sit 0 88"}));
    EXPECT_EQ(sentAs(kCmdPropUse).size(), 1u);
}

TEST_F(TableMessages, InGameMessagesReachTheListenerAsSent) {
    PlayRecorder r;
    auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
    paired(*logic);
    r.calls.clear();
    GameOverStruct five;
    five.change[0] = 12;
    five.change[1] = -12;
    five.five = 1;
    // The winning points run diagonally from (3, 3) to (7, 7), all on the board; with the five
    // flag set, a point off it would have the message refused.
    for (int i = 0; i < 5; ++i) five.fiveX[i] = five.fiveY[i] = 3 + i;
    // The expected texts also fix the argument order. A takeback body holds both x values and then
    // both y values, while the listener gets whole points: 7, -1, 14, -1 becomes "7 14 -1 -1",
    // with -1, -1 for an absent second point.
    const struct {
        uint16_t cmd;
        std::vector<uint8_t> body;
        std::string call;
    } cases[] = {
        {kCmdGameStart, {}, "start"},
        {kCmdCallMove, bytesOf(CallMoveStruct{0, 30}), "turn 0 30"},
        {kCmdMoveMade, bytesOf(MoveChessPieceStruct{0, 7, 14, 1}), "move 0 7 14 1"},
        {kCmdPullBack, bytesOf(RequestPullBack{1}), "takeback? 1"},
        {kCmdPullBackAnswer, bytesOf(RequestPullBackResult{0, 1, 7, -1, 14, -1}),
         "takeback 0 1 7 14 -1 -1"},
        {kCmdDraw, bytesOf(RequestPullBack{0}), "draw? 0"},
        {kCmdDrawAnswer, bytesOf(RequestPullBackResult{1, 0, 0, 0, 0, 0}), "draw 1 0"},
        {kCmdGameOver, bytesOf(five), "over 0 1 12 -12"},
        {kCmdChat, bytesOf(GameChatStruct{7, 0}), "chat 7 0"},
        {kCmdUserPrepare, bytesOf(UserPrepare{kOther, 0, 1}), "ready 88 1"},
        {kCmdPlayerCut, bytesOf(UserIdBody{kOther}), "cut 88 0"},
        {kCmdPlayerReCome, bytesOf(UserIdBody{kOther}), "back 88 0"},
    };
    for (const auto& c : cases) {
        deliverRaw(*logic, c.cmd, c.body);
        EXPECT_EQ(r.last(), c.call) << commandName(c.cmd);
    }
    // last() alone would not notice a message that caused two calls; the total proves one call per
    // message.
    EXPECT_EQ(r.calls.size(), std::size(cases));
    // Unknown players and unknown commands reach nobody.
    deliverRaw(*logic, kCmdPlayerCut, bytesOf(UserIdBody{1234}));
    deliverRaw(*logic, kCmdPlayerReCome, bytesOf(UserIdBody{1234}));
    deliverRaw(*logic, 0x4099, {1, 2, 3});
    deliverRaw(*logic, 0xBA12, {});  // a friend code the table leaves alone
    EXPECT_EQ(r.calls.size(), std::size(cases));
}

TEST_F(TableMessages, ValuesOutsideTheBoardTheSeatsOrTheStonesAreRefused) {
    PlayRecorder r;
    auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
    paired(*logic);
    r.calls.clear();
    // Refused sit and player-list messages must not add to the cache, so the count is taken now
    // and compared at the end.
    const int before = SaveUserInfoModule::getInstance()->getPlayerCount();
    GameOverStruct five;
    five.five = 1;
    // Columns run from 0 to 14, so 15 is the first value off the board. One bad point among the
    // five is enough to refuse the whole result.
    five.fiveX[4] = 15;
    CallReComeGameInfo station;
    // The base for the station cases: each one overwrites a single int32 in it or cuts the body
    // short.
    station.board[3][4] = 1;
    std::vector<uint8_t> cut = bytesOf(station);
    cut.resize(500);
    // The station's board is 15 rows of int32 cells starting at byte 16, so cell [3][4] lies at 16
    // + 4 * 49 = 212, and a stone of 3 is refused there. Seats are 0 and 1; seat 0 plays stone 1
    // and seat 1 stone 2. A takeback point with only one coordinate at -1 is refused as well.
    const struct {
        uint16_t cmd;
        std::vector<uint8_t> body;
    } cases[] = {
        {kCmdCallMove, bytesOf(CallMoveStruct{2, 30})},
        {kCmdCallMove, bytesOf(CallMoveStruct{0, -5})},
        {kCmdCallMove, {0, 0, 0}},
        {kCmdMoveMade, bytesOf(MoveChessPieceStruct{0, 15, 3, 1})},
        {kCmdMoveMade, bytesOf(MoveChessPieceStruct{0, 3, -1, 1})},
        {kCmdMoveMade, bytesOf(MoveChessPieceStruct{1, 3, 3, 3})},
        {kCmdMoveMade, bytesOf(MoveChessPieceStruct{1, 3, 3, 1})},  // not the mover's stone
        {kCmdMoveMade, bytesOf(MoveChessPieceStruct{-1, 3, 3, 0})},
        {kCmdPullBack, bytesOf(RequestPullBack{-1})},
        {kCmdDraw, bytesOf(RequestPullBack{2})},
        {kCmdPullBackAnswer, bytesOf(RequestPullBackResult{0, 1, 15, -1, 3, -1})},
        {kCmdPullBackAnswer, bytesOf(RequestPullBackResult{0, 1, 3, -1, 3, 4})},
        {kCmdDrawAnswer, bytesOf(RequestPullBackResult{0, 2, 0, 0, 0, 0})},
        {kCmdGameOver, bytesOf(five)},
        {kCmdGameOver, withField(GameOverStruct{}, 56, 4)},
        {kCmdChat, bytesOf(GameChatStruct{8, 0})},
        {kCmdChat, bytesOf(GameChatStruct{1, 3})},
        {kCmdPropUse, bytesOf(PropUseInfo{kOther, 0, 6})},
        {kCmdPropUse, bytesOf(PropUseInfo{kOther, 2, 1})},
        {kCmdUserPrepare, bytesOf(UserPrepare{kOther, 5, 1})},
        {kCmdUserSit, withField(player(kMe, 0), 36, 2)},
        {kCmdUserSit, withField(player(123, 0), 36, -1)},
        {kCmdOtherPlayers, playerList({player(123, 0), player(124, 7)})},
        {kCmdGameStation, withField(station, 16 + 4 * (3 * 15 + 4), 3)},
        {kCmdGameStation, withField(station, 920, 2)},
        {kCmdGameStation, withField(station, 924, -1)},
        {kCmdGameStation, withField(station, 928, 15)},
        {kCmdGameStation, withField(station, 940, -1)},
        {kCmdGameStation, withField(station, 944, -3)},
        {kCmdGameStation, cut},
        {kCmdUserState, withField(user_state{kMe, 3, kRoom, 2, 5, 0}, 20, 2)},
    };
    for (const auto& c : cases) deliverRaw(*logic, c.cmd, c.body);
    // The streamed front() is evaluated only when the check fails, that is, when there is a first
    // call to show; on an empty list it would be undefined.
    EXPECT_TRUE(r.calls.empty()) << r.calls.front();

    // A game over without a five keeps its result; its unread points never
    // reach the screen.
    GameOverStruct timeOut;
    timeOut.reason = GameOverStruct::kTimeOut;
    // Without the five flag these points do not cause a refusal: 99 and -7 are replaced by 0
    // before the listener gets the result.
    timeOut.fiveX[2] = 99;
    timeOut.fiveY[0] = -7;
    deliverRaw(*logic, kCmdGameOver, bytesOf(timeOut));
    EXPECT_EQ(r.calls, std::vector<std::string>{"over 1 0 0 0"});
    EXPECT_EQ(r.lastOver.fiveX[2], 0);
    EXPECT_EQ(r.lastOver.fiveY[0], 0);
    // The state checks complete the refusals: the user was not moved to seat 2, the opponent's
    // skin stayed at 0 and no player was cached.
    EXPECT_EQ(logic->getMySeat(), 1);
    EXPECT_EQ(logic->getPropUserInfo(), 0);
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getPlayerCount(), before);
}

TEST_F(TableMessages, APlayerSittingDownIsCachedAndTheUsersOwnSeatComesFirst) {
    PlayRecorder r;
    auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
    logIn();
    inRoom(kRoom);
    deliverRaw(*logic, kCmdUserSit, bytesOf(player(kMe, 1)));
    // The user's own sit message makes two calls, the seat first. A sit message for another player
    // makes only the second, which the count of "seat" below confirms.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"seat 1", "sit 1 77"}));
    EXPECT_EQ(logic->getMySeat(), 1);
    deliverRaw(*logic, kCmdUserSit, bytesOf(player(kOther, 0)));
    EXPECT_EQ(r.last(), "sit 0 88");
    EXPECT_EQ(r.count("seat"), 1);
    deliverRaw(*logic, kCmdOtherPlayers, playerList({player(99, 0)}));
    EXPECT_EQ(r.last(), "load 0 99");
    // The player list adds to the cache instead of replacing it: 77, 88 and 99 are all held,
    // although 88 and 99 both name seat 0.
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getPlayerCount(), 3);
}

TEST_F(TableMessages, TheOtherPlayerLeavingTakesTheirSkinAndTheUserLeavingGoesToTheLobby) {
    PlayRecorder r;
    auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
    paired(*logic);
    deliverRaw(*logic, kCmdPropUse, bytesOf(PropUseInfo{kOther, 0, 4}));
    EXPECT_EQ(r.last(), "skin");
    // Set to 4 first, so that the 0 after the opponent leaves shows a reset and not merely the
    // starting value.
    EXPECT_EQ(logic->getPropUserInfo(), 4);
    deliverRaw(*logic, kCmdUserUp, bytesOf(UserIdBody{1234}));  // not at the table
    EXPECT_EQ(r.last(), "skin");
    deliverRaw(*logic, kCmdUserUp, bytesOf(UserIdBody{kOther}));
    EXPECT_EQ(r.last(), "up 88 0");
    EXPECT_EQ(logic->getPropUserInfo(), 0);
    EXPECT_EQ(SaveUserInfoModule::getInstance()->findPlayerInfo(kOther), nullptr);
    EXPECT_EQ(lobbies, 0);

    // The server freeing the user's own seat is the user leaving the table.
    deliverRaw(*logic, kCmdUserUp, bytesOf(UserIdBody{kMe}));
    // The user's own departure makes no listener call, so the last text is still the opponent's.
    // It shows in the lobby count and the emptied cache instead.
    EXPECT_EQ(r.last(), "up 88 0");
    EXPECT_EQ(lobbies, 1);
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getPlayerCount(), 0);
    // The same logic can be paired again after leaving. The second exit uses the command without a
    // body and must end in the same state.
    paired(*logic);
    deliverRaw(*logic, kCmdLeftTable, {});
    EXPECT_EQ(lobbies, 2);
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getPlayerCount(), 0);
}

TEST_F(TableMessages, ReturningToTheTable) {
    PlayRecorder r;
    auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
    logic->callUserReLogin();
    EXPECT_EQ(r.last(), "relogin");
    deliverRaw(*logic, kCmdLoginRefused, {});
    deliverRaw(*logic, kCmdLoginRefused2, {});
    deliverRaw(*logic, kCmdLoginAccepted, {1, 2, 3});  // unreadable: no login
    // Neither refusal nor the unreadable reply is passed on; the one call is still "relogin", and
    // the logic goes on to accept a good reply.
    EXPECT_EQ(r.calls.size(), 1u);
    user_back me;
    me.userId = kMe;
    deliver(*logic, kCmdLoginAccepted, me);
    EXPECT_EQ(r.last(), "relogged 1");
    ASSERT_NE(SaveUserInfoModule::getInstance()->getUserLogonResult(), nullptr);
    EXPECT_TRUE(logic->sendReComeGame());
    ASSERT_EQ(sentAs(kCmdReturnToTable).size(), 1u);

    // No pairing comes first in this case: the state and the station are accepted on the strength
    // of the login alone.
    deliver(*logic, kCmdUserState, user_state{kMe, 3, kRoom, 2, 5, 1});
    EXPECT_EQ(r.last(), "state 2 2 1");
    CallReComeGameInfo station;
    station.board[7][8] = 2;
    station.seatToMove = 0;
    station.secondsLeft = 12;
    station.lastX = 7;
    station.lastY = 8;
    deliver(*logic, kCmdGameStation, station);
    EXPECT_EQ(r.last(), "station 0 12 7 8");
    EXPECT_EQ(r.board[7][8], 2);
    // Counted instead of compared by text, because a repeated station call with the same values
    // would leave last() unchanged.
    const size_t calls = r.calls.size();
    deliver(*logic, kCmdGameStation,
            GameStation{0x4062});  // another kind: the screen keeps its state
    EXPECT_EQ(r.calls.size(), calls);
}

TEST_F(TableMessages, CurrencyAtTheTableReachesTheLoginReplyAndTheUsersRecord) {
    PlayRecorder r;
    auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
    paired(*logic);
    deliver(*logic, kCmdCurrencyPush,
            CurrencyUpdate{kMe, 3, 500, 2, 44, CurrencyUpdate::kGiveBeansKind});
    // The two amounts go to different places: 44 becomes the points in the login reply, 500 the
    // gold in the user's cached record. The listener is not called.
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getUserLogonResult()->points, 44);
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getOneselfInfo()->gold, 500);
    EXPECT_TRUE(r.calls.size() == 3u);  // the pairing's only
}

}  // namespace
