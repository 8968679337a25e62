// A friend table on another game server, end to end: two real fivara-server
// processes on one Redis and one store. A second player in raw protocol
// opens a table on s1; the game, handed s2 by the gateway, joins it by its
// code from the lobby's panel, is told the table is elsewhere, moves to s1
// behind the loading overlay, sits down at the table and plays a move.
#include "ScreenFixture.h"

#if defined(FIVARA_SERVER_BINARY) && __has_include("RedisProcess.h")
#include "RawPeer.h"
#include "RedisProcess.h"
#include "ServerProcess.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "lobby/ClipString.h"
#include "lobby/FivaraFriendRoomLayer.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraRoomScene.h"
#include "match/CFivaraGobangScene.h"
#include "net/SocketThread.h"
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

class OnlineFriendTableMove : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(redis.ready()) << "no redis-server";
        store_ = dir.string() + "-store";
        std::filesystem::create_directories(store_);
    }
    void TearDown() override {
        engine::UserDefault::getInstance()->setIntegerForKey(
            FivaraOnlinePlayLayer::kPlacementModeKey, 0);
        ScreenTest::TearDown();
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
    std::vector<std::unique_ptr<looptest::ServerProcess>> servers_;
    std::optional<onlinetest::RawPeer> host_;
};

TEST_F(OnlineFriendTableMove, AJoinByCodeOnAnotherServerLandsAtTheTableAndPlays) {
    looptest::ServerProcess& s1 = gameServer("s1");
    looptest::ServerProcess& s2 = gameServer("s2");
    const uint16_t game1 = s1.port("game");
    const uint16_t game2 = s2.port("game");
    const uint16_t gateway = s2.port("gateway");
    launchAgainstGateway(gateway);

    // The host opens the table on s1.
    host_.emplace(onlinetest::RawPeer::connectTo(game1));
    ASSERT_TRUE(host_->connected());
    protocol::LoginRequest login;
    login.gameId = 3;
    login.deviceId = "device-of-the-host";
    login.packageName = "org.fivara.game";
    host_->send(protocol::kCmdLogin, login);
    auto back = hostGets<protocol::user_back>(protocol::kCmdLoginAccepted);
    ASSERT_TRUE(back) << logs();
    host_->send(protocol::kCmdCreateFriendTable,
                protocol::FriendTableCreate{3, back->userId, kFriendRoom});
    auto desk = hostGets<protocol::_friend_desk_rsp>(protocol::kCmdFriendTableCreated);
    ASSERT_TRUE(desk) << logs();
    const std::string code = desk->text;
    ASSERT_TRUE(hostGets<protocol::player_info>(protocol::kCmdUserSit));  // its own seat

    // Once the registry counts the host's connection on s1 and s2's gateway
    // has read it (it reads the registry every second), s2 is the least
    // loaded. Nothing is asked of the gateway before the game: what it hands
    // out counts until its next reading.
    bool counted = false;
    for (int i = 0; i < 100 && !counted; ++i) {
        counted = redis.command({"HGET", redis.key("server:s1"), "load"}) == "1" &&
                  redis.command({"HGET", redis.key("server:s2"), "load"}) == "0";
        if (!counted) looptest::pause(50);
    }
    ASSERT_TRUE(counted) << logs();
    looptest::pause(1500);

    engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
    frame();
    tapNamed("btn_online");
    ASSERT_TRUE(untilOnline([&] {
        auto* lobby = dynamic_cast<FivaraRoomLayer*>(find(FivaraRoomLayer::kName));
        return lobby && lobby->roomOfPanel(0) != nullptr;
    })) << logs();
    ASSERT_EQ(SocketThread::getInstance()->gameServerPort(), game2);

    // The code typed into the lobby's friend-table panel.
    tapNamed("btn_friendRoom");
    ASSERT_NE(find(FivaraFriendRoomLayer::kName), nullptr);
    copyMsgToClipboard(code);
    tapNamed("btn_paste");
    tapNamed("btn_join");
    bool overlaid = false;
    ASSERT_TRUE(untilOnline([&] {
        overlaid = overlaid || find(FivaraLoadLayer::kName) != nullptr;
        return sceneName() == FivaraOnlinePlayFriendScene::kName;
    })) << logs();
    EXPECT_TRUE(overlaid);
    EXPECT_EQ(SocketThread::getInstance()->gameServerPort(), game1);
    FivaraOnlinePlayFriendLayer* t = table();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->roomCode(), code);
    ASSERT_TRUE(untilOnline([&] { return opponentName() == ClipString(back->nickname); }))
        << opponentName() << logs();
    auto sat = hostGets<protocol::player_info>(protocol::kCmdUserSit);
    ASSERT_TRUE(sat) << logs();
    EXPECT_EQ(sat->seat, 1);

    // Both ready; the host plays Black, the game answers on the board.
    tapNamed("btn_prepare");
    ASSERT_TRUE(untilOnline([&] { return t->isReady(); })) << logs();
    protocol::PrepareRequest ready;
    ready.userId = back->userId;
    ready.seat = 0;
    ready.ready = 1;
    const protocol::RoutingPrefix route{kFriendRoom, desk->deskId, back->userId};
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

}  // namespace
#endif
