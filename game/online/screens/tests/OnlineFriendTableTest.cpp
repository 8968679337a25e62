// The friend table's screen against a real fivara-server on loopback and a
// second player in raw protocol: the second player opens a table, the game
// joins it by its code from the lobby, both say they are ready, the second
// player wins a game to a five, and playing again makes the game ready at
// once and gives it Black. With FIVARA_SHOT_DIR set, the table is written
// there as a picture to look at.
#include "OnlineLobbyFixture.h"

#ifdef FIVARA_SERVER_BINARY
#include "RawPeer.h"
#include "ServerProcess.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "lobby/ClipString.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/LobbyServices.h"
#include "lobby/SaveUserInfoModule.h"
#include "match/CFivaraGobangScene.h"
#include "online/FivaraOnlineGameOverLayer.h"
#include "online/FivaraOnlinePlayFriendScene.h"
#include "protocol/Commands.h"
#include "protocol/FriendTable.h"
#include "protocol/Session.h"

using namespace screentest;
using FivaraOnline::FivaraOnlinePlayFriendLayer;
using FivaraOnline::FivaraOnlinePlayFriendScene;
using FivaraOnline::FivaraOnlinePlayLayer;

namespace {

constexpr int32_t kFriendRoom = 104;

class OnlineFriendTable : public OnlineLobbyTest {
  protected:
    FivaraOnlinePlayFriendLayer* table() const {
        return dynamic_cast<FivaraOnlinePlayFriendLayer*>(find(FivaraOnlinePlayFriendLayer::kName));
    }
    bool shown(const std::string& name) const {
        engine::Node* w = engine::ui::Helper::seekWidgetByName(table()->getRoot(), name);
        if (!w) w = engine::ui::Helper::seekWidgetByName(table()->getRoomInfo(), name);
        return w && w->isVisibleOnScreen();
    }
    std::string opponentName() const {
        engine::Node* s = engine::ui::Helper::seekWidgetByName(table()->getRoot(), "dl_opponent");
        auto* text = engine::ui::Helper::seekWidgetByName<engine::ui::Text>(s, "text_name");
        return text ? text->getString() : "<none>";
    }
    void tapPoint(int x, int y) {
        const engine::Vec2 p = table()->pointOnScreen(x, y);
        tap(p.x, p.y);
    }

    // The second player: logged in as a guest on the game port.
    void logInFriend(uint16_t gamePort) {
        friend_.emplace(onlinetest::RawPeer::connectTo(gamePort));
        ASSERT_TRUE(friend_->connected());
        protocol::LoginRequest login;
        login.gameId = 3;
        login.deviceId = "device-of-the-friend";
        login.packageName = "org.fivara.game";
        friend_->send(protocol::kCmdLogin, login);
        std::optional<protocol::user_back> back;
        ASSERT_TRUE(untilOnline([&] {
            if (!back) back = friend_->takeBody<protocol::user_back>(protocol::kCmdLoginAccepted);
            return back.has_value();
        }));
        friendId_ = back->userId;
        nickname_ = back->nickname;
    }
    // Waits for what the server sends the second player.
    template <class T>
    std::optional<T> friendGets(uint16_t command) {
        std::optional<T> got;
        untilOnline([&] {
            if (!got) got = friend_->takeBody<T>(command);
            return got.has_value();
        });
        return got;
    }
    // Until 0x4021 gives the second player the turn.
    bool friendsTurn() {
        bool turn = false;
        return untilOnline([&] {
            while (!turn) {
                auto call = friend_->takeBody<protocol::CallMoveStruct>(protocol::kCmdCallMove);
                if (!call) break;
                turn = call->seat == friendSeat_;
            }
            return turn;
        });
    }
    protocol::RoutingPrefix friendRoute() const { return {kFriendRoom, deskId_, friendId_}; }
    void friendReady() {
        protocol::PrepareRequest ready;
        ready.userId = friendId_;
        ready.seat = friendSeat_;
        ready.ready = 1;
        friend_->sendRouted(protocol::kCmdPrepare, friendRoute(), ready);
    }
    // 0x4010 at a game's start: the second player's seat in it.
    bool friendSeated() {
        std::optional<std::vector<uint8_t>> pairing;
        untilOnline([&] {
            if (!pairing) pairing = friend_->take(protocol::kCmdPairDone);
            return pairing.has_value();
        });
        if (!pairing) return false;
        std::vector<protocol::player_info> players;
        protocol::decodeList(std::span<const uint8_t>(*pairing), players);
        for (const auto& p : players)
            if (p.userId == friendId_) friendSeat_ = p.seat;
        return players.size() == 2;
    }

    std::optional<onlinetest::RawPeer> friend_;
    uint32_t friendId_ = 0;
    std::string nickname_;
    int32_t deskId_ = 0;
    int32_t friendSeat_ = 0;
};

TEST_F(OnlineFriendTable, JoinedByItsCodeTheTablePlaysAGameAndThenTheNextWithColoursSwapped) {
    looptest::ServerProcess server({"--no-house-players"});
    const uint16_t gateway = server.port("gateway");
    ASSERT_NE(gateway, 0) << server.logText();

    launchAgainstGateway(gateway);
    // The second player opens the table.
    logInFriend(server.port("game"));
    protocol::FriendTableCreate create;
    create.gameId = 3;
    create.userId = friendId_;
    create.roomId = kFriendRoom;
    friend_->send(protocol::kCmdCreateFriendTable, create);
    auto desk = friendGets<protocol::_friend_desk_rsp>(protocol::kCmdFriendTableCreated);
    ASSERT_TRUE(desk) << server.logText();
    deskId_ = desk->deskId;
    const std::string code = desk->text;
    ASSERT_TRUE(friendGets<protocol::player_info>(protocol::kCmdUserSit));  // its own seat

    // The game joins it by the code from the lobby.
    ASSERT_TRUE(hubToLobby()) << server.logText();
    lobby::services().requestEnterFriendRoom(code);
    ASSERT_TRUE(untilOnline([&] { return sceneName() == FivaraOnlinePlayFriendScene::kName; }))
        << server.logText();
    FivaraOnlinePlayFriendLayer* t = table();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(untilOnline([&] { return opponentName() == ClipString(nickname_); }))
        << opponentName() << server.logText();
    EXPECT_EQ(t->roomCode(), code);
    EXPECT_EQ(t->getState(), FivaraOnlinePlayLayer::kIdle);
    EXPECT_TRUE(shown("dl_roomInfo"));
    EXPECT_FALSE(shown("btn_start"));
    EXPECT_EQ(t->getMySeat(), 1);
    // The second player heard the game sit down, then both at the table.
    auto sat = friendGets<protocol::player_info>(protocol::kCmdUserSit);
    ASSERT_TRUE(sat) << server.logText();
    EXPECT_EQ(sat->seat, 1);
    ASSERT_TRUE(friendSeated());

    tapNamed("btn_copy");
    EXPECT_EQ(getClipboardMsg(), code);
    const int shares = SaveUserInfoModule::getInstance()->getHaoYouStatis().get("yaoqing");
    tapNamed("btn_share");
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getHaoYouStatis().get("yaoqing"), shares + 1);
    // Sharing from the invitation list copies the text; without the app
    // the share panel stays until closed.
    tapNamed("btn_invite_weixin");
    tapNamed("btn_paste");
    EXPECT_NE(getClipboardMsg().find(code), std::string::npos) << getClipboardMsg();
    tapNamed("btn_noSharing");
    ASSERT_NE(find(FivaraOnlinePlayFriendLayer::kInviteListName), nullptr);
    find(FivaraOnlinePlayFriendLayer::kInviteListName)->removeFromParent();

    // Ready on both sides: the panel goes and the game starts.
    tapNamed("btn_prepare");
    ASSERT_TRUE(untilOnline([&] { return t->isReady(); })) << server.logText();
    EXPECT_TRUE(shown("btn_cancelPrepare"));
    EXPECT_TRUE(shown("img_prepared1"));
    snapshot("friend-table-ready");
    friendReady();
    ASSERT_TRUE(friendSeated()) << server.logText();
    EXPECT_EQ(friendSeat_, 0) << "who opened the table plays Black first";
    ASSERT_TRUE(untilOnline([&] { return t->getState() >= FivaraOnlinePlayLayer::kSeated; }))
        << server.logText();
    EXPECT_FALSE(shown("dl_roomInfo"));

    // The second player makes five along y = 7; the game answers along y = 9.
    engine::UserDefault::getInstance()->setIntegerForKey(FivaraOnlinePlayLayer::kPlacementModeKey,
                                                         1);
    for (int x = 0; x < 5; ++x) {
        ASSERT_TRUE(friendsTurn()) << server.logText();
        friend_->sendRouted(protocol::kCmdMove, friendRoute(),
                            protocol::MoveChessPieceStruct{0, x, 7, 1});
        if (x == 4) break;
        ASSERT_TRUE(untilOnline([&] { return t->getState() == FivaraOnlinePlayLayer::kMyTurn; }))
            << server.logText();
        tapPoint(x, 9);
        ASSERT_EQ(t->stoneAt(x, 9), 2);
    }
    ASSERT_TRUE(untilOnline([&] { return find(FivaraOnline::FivaraOnlineGameOverLayer::kName); }))
        << server.logText();
    auto* result = dynamic_cast<FivaraOnline::FivaraOnlineGameOverLayer*>(
        find(FivaraOnline::FivaraOnlineGameOverLayer::kName));
    auto* line =
        engine::ui::Helper::seekWidgetByName<engine::ui::Text>(result->getRoot(), "text_result");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getString().rfind("好友场，第", 0), 0u) << line->getString();
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getUserLogonResult()->points, 0);

    // Playing again: the panel is back and the game is ready at once.
    tapNamed("btn_continue");
    EXPECT_TRUE(shown("dl_roomInfo"));
    EXPECT_EQ(t->getState(), FivaraOnlinePlayLayer::kIdle);
    ASSERT_TRUE(untilOnline([&] { return t->isReady(); })) << server.logText();
    friendReady();
    ASSERT_TRUE(friendSeated()) << server.logText();
    EXPECT_EQ(friendSeat_, 1);
    while (friend_->take(protocol::kCmdMoveMade)) {
    }
    ASSERT_TRUE(untilOnline([&] { return t->getState() == FivaraOnlinePlayLayer::kMyTurn; }))
        << server.logText();
    EXPECT_EQ(t->getMySeat(), 0);
    EXPECT_FALSE(shown("dl_roomInfo"));
    tapPoint(7, 7);
    EXPECT_EQ(t->stoneAt(7, 7), 1);
    auto made = friendGets<protocol::MoveChessPieceStruct>(protocol::kCmdMoveMade);
    ASSERT_TRUE(made) << server.logText();
    EXPECT_EQ(*made, (protocol::MoveChessPieceStruct{0, 7, 7, 1}));
}

}  // namespace
#endif
