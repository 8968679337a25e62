// A friend table on another game server, end to end: two real fivara-server
// processes on one Redis and one store. A second player in raw protocol
// opens a table on s1; the game, handed s2 by the gateway, joins it by its
// code from the lobby's panel (or by saying yes to the host's invitation),
// is told the table is elsewhere, moves to s1 behind the loading overlay,
// sits down at the table and plays a move.
#include "OnlineLobbyFixture.h"

#if defined(FIVARA_SERVER_BINARY) && __has_include("RedisProcess.h")
#include "RawPeer.h"
#include "RedisProcess.h"
#include "ServerProcess.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/ClipString.h"
#include "lobby/FivaraFriendRoomLayer.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/FriendInvitationLayer.h"
#include "lobby/SaveUserInfoModule.h"
#include "match/CFivaraGobangScene.h"
#include "net/SocketThread.h"
#include "online/FivaraOnlinePlayFriendScene.h"
#include "protocol/Commands.h"
#include "protocol/FriendTable.h"
#include "protocol/Friends.h"
#include "protocol/Session.h"

using namespace screentest;
using FivaraOnline::FivaraOnlinePlayFriendLayer;
using FivaraOnline::FivaraOnlinePlayFriendScene;
using FivaraOnline::FivaraOnlinePlayLayer;

namespace {

constexpr int32_t kFriendRoom = 104;

class OnlineFriendTableMove : public OnlineLobbyTest {
  protected:
    void SetUp() override {
        OnlineLobbyTest::SetUp();
        ASSERT_TRUE(redis.ready()) << "no redis-server";
        store_ = dir.string() + "-store";
        std::filesystem::create_directories(store_);
    }
    void TearDown() override {
        OnlineLobbyTest::TearDown();
        servers_.clear();
        std::filesystem::remove_all(store_);
    }

    // A game server named `id` on the shared Redis and store (with its gateway).
    looptest::ServerProcess& gameServer(const std::string& id) {
        std::vector<std::string> flags = redis.serverFlags();
        for (const char* f : {"--data-dir", store_.c_str(), "--server-id", id.c_str(),
                              "--no-house-players", "--idle-timeout", "60",
                              "--store-busy-timeout", "20"})
            flags.push_back(f);
        servers_.push_back(std::make_unique<looptest::ServerProcess>(flags));
        EXPECT_NE(servers_.back()->port("gateway"), 0) << servers_.back()->logText();
        return *servers_.back();
    }
    std::string logs() const {
        std::string all;
        for (const auto& s : servers_) all += s->logText();
        return all;
    }

    FivaraOnlinePlayFriendLayer* table() const {
        return dynamic_cast<FivaraOnlinePlayFriendLayer*>(find(FivaraOnlinePlayFriendLayer::kName));
    }
    std::string opponentName() const {
        engine::Node* s = engine::ui::Helper::seekWidgetByName(table()->getRoot(), "dl_opponent");
        auto* text = engine::ui::Helper::seekWidgetByName<engine::ui::Text>(s, "text_name");
        return text ? text->getString() : "<none>";
    }
    // s1 and s2 up, the host logged in on s1 with a table open there, and
    // the game in the lobby on s2 (the gateway hands out the least loaded).
    void start() {
        gameServer("s1");
        gameServer("s2");
        game1_ = servers_[0]->port("game");
        game2_ = servers_[1]->port("game");
        launchAgainstGateway(servers_[1]->port("gateway"));

        host_.emplace(onlinetest::RawPeer::connectTo(game1_));
        ASSERT_TRUE(host_->connected());
        protocol::LoginRequest login;
        login.gameId = 3;
        login.deviceId = "device-of-the-host";
        login.packageName = "org.fivara.game";
        host_->send(protocol::kCmdLogin, login);
        auto back = hostGets<protocol::user_back>(protocol::kCmdLoginAccepted);
        ASSERT_TRUE(back) << logs();
        hostId_ = back->userId;
        hostName_ = back->nickname;

        // Once the registry counts the host's connection on s1 and s2's
        // gateway has read it (it reads the registry every second), s2 is
        // the least loaded. Nothing is asked of the gateway before the game:
        // what it hands out counts until its next reading.
        bool counted = false;
        for (int i = 0; i < 100 && !counted; ++i) {
            counted = redis.command({"HGET", redis.key("server:s1"), "load"}) == "1" &&
                      redis.command({"HGET", redis.key("server:s2"), "load"}) == "0";
            if (!counted) looptest::pause(50);
        }
        ASSERT_TRUE(counted) << logs();
        looptest::pause(1500);

        ASSERT_TRUE(hubToLobby()) << logs();
        ASSERT_EQ(SocketThread::getInstance()->gameServerPort(), game2_);
        me_ = SaveUserInfoModule::getInstance()->getUserLogonResult()->userId;
    }
    void hostCreates() {
        host_->send(protocol::kCmdCreateFriendTable,
                    protocol::FriendTableCreate{3, hostId_, kFriendRoom});
        auto desk = hostGets<protocol::_friend_desk_rsp>(protocol::kCmdFriendTableCreated);
        ASSERT_TRUE(desk) << logs();
        desk_ = *desk;
        ASSERT_TRUE(hostGets<protocol::player_info>(protocol::kCmdUserSit));  // its own seat
    }
    // Until the game sits at the host's table on s1, the overlay shown on the way.
    void landsAtTheTable() {
        bool overlaid = false;
        ASSERT_TRUE(untilOnline([&] {
            overlaid = overlaid || find(FivaraLoadLayer::kName) != nullptr;
            return sceneName() == FivaraOnlinePlayFriendScene::kName;
        })) << logs();
        EXPECT_TRUE(overlaid);
        EXPECT_EQ(SocketThread::getInstance()->gameServerPort(), game1_);
        ASSERT_NE(table(), nullptr);
        EXPECT_EQ(table()->roomCode(), desk_.text);
        ASSERT_TRUE(untilOnline([&] { return opponentName() == ClipString(hostName_); }))
            << opponentName() << logs();
        auto sat = hostGets<protocol::player_info>(protocol::kCmdUserSit);
        ASSERT_TRUE(sat) << logs();
        EXPECT_EQ(sat->userId, me_);
        EXPECT_EQ(sat->seat, 1);
    }

    template <class T>
    std::optional<T> hostGets(uint16_t command) {
        std::optional<T> got;
        untilOnline([&] {
            if (!got) got = host_->takeBody<T>(command);
            return got.has_value();
        });
        return got;
    }

    looptest::RedisProcess redis;
    std::string store_;
    uint16_t game1_ = 0;
    uint16_t game2_ = 0;
    uint32_t hostId_ = 0;
    uint32_t me_ = 0;
    std::string hostName_;
    protocol::_friend_desk_rsp desk_;
    std::vector<std::unique_ptr<looptest::ServerProcess>> servers_;
    std::optional<onlinetest::RawPeer> host_;
};

TEST_F(OnlineFriendTableMove, AJoinByCodeOnAnotherServerLandsAtTheTableAndPlays) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(hostCreates());

    // The code typed into the lobby's friend-table panel.
    tapNamed("btn_friendRoom");
    ASSERT_NE(find(FivaraFriendRoomLayer::kName), nullptr);
    copyMsgToClipboard(desk_.text);
    tapNamed("btn_paste");
    tapNamed("btn_join");
    ASSERT_NO_FATAL_FAILURE(landsAtTheTable());
    FivaraOnlinePlayFriendLayer* t = table();

    // Both ready; the host plays Black, the game answers on the board.
    tapNamed("btn_prepare");
    ASSERT_TRUE(untilOnline([&] { return t->isReady(); })) << logs();
    protocol::PrepareRequest ready;
    ready.userId = hostId_;
    ready.seat = 0;
    ready.ready = 1;
    const protocol::RoutingPrefix route{kFriendRoom, desk_.deskId, hostId_};
    host_->sendRouted(protocol::kCmdPrepare, route, ready);
    ASSERT_TRUE(hostGets<protocol::CallMoveStruct>(protocol::kCmdCallMove)) << logs();
    host_->sendRouted(protocol::kCmdMove, route, protocol::MoveChessPieceStruct{0, 7, 7, 1});
    engine::UserDefault::getInstance()->setIntegerForKey(FivaraOnlinePlayLayer::kPlacementModeKey,
                                                         1);
    ASSERT_TRUE(untilOnline([&] { return t->getState() == FivaraOnlinePlayLayer::kMyTurn; }))
        << logs();
    EXPECT_EQ(t->stoneAt(7, 7), 1);
    const engine::Vec2 p = t->pointOnScreen(8, 8);
    tap(p.x, p.y);
    EXPECT_EQ(t->stoneAt(8, 8), 2);
    std::optional<protocol::MoveChessPieceStruct> made;
    ASSERT_TRUE(untilOnline([&] {
        while (auto m = host_->takeBody<protocol::MoveChessPieceStruct>(protocol::kCmdMoveMade))
            if (m->seat == 1) made = m;
        return made.has_value();
    })) << logs();
    EXPECT_EQ(*made, (protocol::MoveChessPieceStruct{1, 8, 8, 2}));
}

TEST_F(OnlineFriendTableMove, YesToAnInvitationFromAnotherServerLandsAtItsTable) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Friends across the servers: the game asks from s2, the host says yes on s1.
    ASSERT_TRUE(FriendSystemLogic::getInstance()->sendAddOperate(hostId_));
    ASSERT_TRUE(hostGets<protocol::friend_info>(protocol::kCmdFriendApplied)) << logs();
    host_->send(protocol::kCmdFriendAnswer, protocol::FriendApplyAnswer{hostId_, me_, 1});
    ASSERT_TRUE(untilOnline([&] {
        return SaveFriendSystemMoudle::getInstance()->checkFriendByID(hostId_);
    })) << logs();
    ASSERT_NO_FATAL_FAILURE(hostCreates());

    protocol::request_friend_play_game invite;
    invite.inviterId = hostId_;
    invite.inviteeId = me_;
    invite.room[0] = static_cast<uint32_t>(desk_.roomId);
    invite.room[1] = static_cast<uint32_t>(desk_.deskId);
    invite.room[2] = desk_.ownerId;
    invite.roomCode = desk_.text;
    host_->send(protocol::kCmdFriendInvite, invite);
    ASSERT_TRUE(untilOnline([&] { return find(FriendInvitationLayer::kName) != nullptr; }))
        << logs();
    tapNamed("btn_yes");
    ASSERT_NO_FATAL_FAILURE(landsAtTheTable());
    // The table's server tells the inviter the invitation was taken.
    auto answer = hostGets<protocol::FriendInviteAnswer>(protocol::kCmdFriendInviteAnswer);
    ASSERT_TRUE(answer) << logs();
    EXPECT_EQ(answer->answer, 1u);
    EXPECT_EQ(answer->userId, me_);
}

}  // namespace
#endif
