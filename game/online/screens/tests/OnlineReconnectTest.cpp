// Connection trouble in a running game against a real fivara-server, with a
// fivara-bot process as the other player: the game's connection drops and
// it logs in again; the game is shut down and started again on the same
// data; the bot is killed and started again; a player who stays away past
// the server's grace time loses.
#include "ScreenFixture.h"

#if defined(FIVARA_SERVER_BINARY) && defined(FIVARA_BOT_BINARY)
#include <array>
#include <chrono>
#include <memory>
#include <thread>

#include "ChildProcess.h"
#include "ServerProcess.h"
#include "engine/ui/Helper.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/SaveRoomListModule.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "match/CFivaraGobangScene.h"
#include "net/SocketThread.h"
#include "online/FivaraOnlinePlayScene.h"

using namespace screentest;
using FivaraOnline::FivaraOnlinePlayLayer;
using FivaraOnline::FivaraOnlinePlayScene;
using Board = FivaraOnlinePlayLayer::Board;

namespace {

class OnlineReconnect : public ScreenTest {
  protected:
    void TearDown() override {
        bot.reset();
        // The next test's game starts without this one's connection.
        SocketThread::getInstance()->shutdown();
        engine::UserDefault::getInstance()->setIntegerForKey(
            FivaraOnlinePlayLayer::kPlacementModeKey, 0);
        ScreenTest::TearDown();
    }
    // From the hub into the lobby (a guest's login).
    void enterLobby() {
        engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
        frame();
        tapNamed("btn_online");
    }
    void enterTable() {
        launchAgainstGateway(server->port("gateway"));
        enterLobby();
        ASSERT_TRUE(untilOnline([&] {
            auto* lobby = dynamic_cast<FivaraRoomLayer*>(find(FivaraRoomLayer::kName));
            return lobby && lobby->roomOfPanel(0) != nullptr;
        })) << server->logText();
        tapNamed("dl_primary");
        ASSERT_TRUE(untilOnline([&] { return table() != nullptr; })) << server->logText();
        engine::UserDefault::getInstance()->setIntegerForKey(
            FivaraOnlinePlayLayer::kPlacementModeKey, 1);
    }
    void startBot(const std::string& device) {
        bot.reset();
        bot = std::make_unique<ChildProcess>(
            FIVARA_BOT_BINARY,
            std::vector<std::string>{"--gateway",
                                     "127.0.0.1:" + std::to_string(server->port("gateway")),
                                     "--room", "101", "--level", "1", "--games", "1",
                                     "--move-delay", "100", "--device-id", device},
            (dir / "bot.log").string());
    }
    // The user at the table with the bot, a few stones played, the user to move.
    void playOpening(int stones) {
        enterTable();
        tapNamed("btn_start");
        startBot("reconnect-bot");
        for (int placed = 0; placed < stones; ++placed) {
            ASSERT_TRUE(untilMyTurn()) << log();
            const auto [x, y] = freePoint();
            const int before = countStones();
            tapPoint(x, y);
            ASSERT_EQ(table()->stoneAt(x, y), table()->getMySeat() + 1);
            ASSERT_TRUE(untilOnline([&] { return countStones() >= before + 2; })) << log();
        }
        ASSERT_TRUE(untilMyTurn()) << log();
    }
    bool untilMyTurn() {
        return untilOnline(
            [&] { return table() && table()->getState() == FivaraOnlinePlayLayer::kMyTurn; });
    }
    FivaraOnlinePlayLayer* table() const {
        return dynamic_cast<FivaraOnlinePlayLayer*>(find(FivaraOnlinePlayLayer::kName));
    }
    Board board() const {
        Board b{};
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 15; ++y) b[x][y] = table()->stoneAt(x, y);
        return b;
    }
    int countStones() const {
        int n = 0;
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 15; ++y) n += table()->stoneAt(x, y) != 0;
        return n;
    }
    std::pair<int, int> freePoint() const {
        for (int r = 0; r < 8; ++r)
            for (int x = 7 - r; x <= 7 + r; ++x)
                for (int y = 7 - r; y <= 7 + r; ++y)
                    if (table()->stoneAt(x, y) == 0) return {x, y};
        return {-1, -1};
    }
    void tapPoint(int x, int y) {
        const engine::Vec2 p = table()->pointOnScreen(x, y);
        tap(p.x, p.y);
    }
    bool opponentCutShown() const {
        engine::Node* slot =
            engine::ui::Helper::seekWidgetByName(table()->getRoot(), "dl_opponent");
        engine::Node* cut = slot ? engine::ui::Helper::seekWidgetByName(slot, "img_cut") : nullptr;
        return cut && cut->isVisibleOnScreen();
    }
    std::string log() const {
        return "server:\n" + server->logText() + "\nbot:\n" + (bot ? bot->logText() : "");
    }
    // The table's answer to one more stone: the bot is really back.
    void oneMoreStoneIsAnswered() {
        engine::UserDefault::getInstance()->setIntegerForKey(
            FivaraOnlinePlayLayer::kPlacementModeKey, 1);
        const auto [x, y] = freePoint();
        const int before = countStones();
        tapPoint(x, y);
        ASSERT_EQ(table()->stoneAt(x, y), table()->getMySeat() + 1);
        ASSERT_TRUE(untilOnline([&] { return countStones() >= before + 2; })) << log();
    }

    std::unique_ptr<looptest::ServerProcess> server;
    std::unique_ptr<ChildProcess> bot;
};

TEST_F(OnlineReconnect, ADroppedConnectionLogsInAgainAndReturnsToTheSameGame) {
    server =
        std::make_unique<looptest::ServerProcess>(std::vector<std::string>{"--no-house-players"});
    playOpening(3);
    const Board before = board();
    const int seat = table()->getMySeat();

    // The network goes: nothing answers the heartbeat any more.
    SocketThread::getInstance()->shutdown();
    ASSERT_TRUE(untilOnline([&] { return bot->said("the other player's connection dropped"); }))
        << log();
    // About 15 s later the table notices and logs in again behind the overlay.
    ASSERT_TRUE(untilOnline([&] {
        return find(FivaraLoadLayer::kName) != nullptr || bot->said("the other player is back");
    })) << log();
    ASSERT_TRUE(untilOnline([&] {
        return bot->said("the other player is back") &&
               table()->getState() == FivaraOnlinePlayLayer::kMyTurn;
    })) << log();
    EXPECT_EQ(find(FivaraLoadLayer::kName), nullptr);
    EXPECT_EQ(board(), before);
    EXPECT_EQ(table()->getMySeat(), seat);
    EXPECT_EQ(table()->getClockSide(), FivaraOnlinePlayLayer::kOwnClock);
    EXPECT_GT(table()->getRemainingSeconds(), 0);
    oneMoreStoneIsAnswered();
}

TEST_F(OnlineReconnect, AGameStartedAgainOnTheSameDataReturnsToTheSameGame) {
    server =
        std::make_unique<looptest::ServerProcess>(std::vector<std::string>{"--no-house-players"});
    playOpening(2);
    const Board before = board();
    const int seat = table()->getMySeat();
    const uint32_t me = SaveUserInfoModule::getInstance()->getUserLogonResult()->userId;

    // The game is gone at once, its connection with it; a new one starts.
    SocketThread::getInstance()->shutdown();
    // What a new process would not have either.
    SaveUserInfoModule::getInstance()->clearUserData();
    SaveRoomListModule::getInstance()->clearRooms();
    SaveSelectGameModule::getInstance()->setCurrentRoom(0);
    relaunch();
    enterLobby();
    ASSERT_TRUE(untilMyTurn()) << log();
    EXPECT_EQ(sceneName(), FivaraOnlinePlayScene::kName);
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getUserLogonResult()->userId, me);
    EXPECT_EQ(board(), before);
    EXPECT_EQ(table()->getMySeat(), seat);
    EXPECT_TRUE(bot->said("the other player is back")) << log();
    // The room is known as a whole, so another game can be asked for after this one.
    const protocol::room_info* room = SaveSelectGameModule::getInstance()->getCurrentRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->roomId, 101);
    oneMoreStoneIsAnswered();
}

TEST_F(OnlineReconnect, TheOtherPlayerKilledAndStartedAgainIsMarkedWhileAway) {
    server =
        std::make_unique<looptest::ServerProcess>(std::vector<std::string>{"--no-house-players"});
    playOpening(2);
    EXPECT_FALSE(opponentCutShown());
    bot->kill();
    ASSERT_TRUE(untilOnline([&] { return opponentCutShown(); })) << log();
    // The user's own turn goes on meanwhile; the absent bot's clock waits.
    const Board before = board();
    startBot("reconnect-bot");
    ASSERT_TRUE(untilOnline([&] { return !opponentCutShown(); })) << log();
    EXPECT_EQ(board(), before);
    EXPECT_EQ(table()->getState(), FivaraOnlinePlayLayer::kMyTurn);
    oneMoreStoneIsAnswered();
}

TEST_F(OnlineReconnect, APlayerWhoStaysAwayPastTheGraceLosesAndFindsNoGame) {
    server = std::make_unique<looptest::ServerProcess>(
        std::vector<std::string>{"--no-house-players", "--grace-seconds", "1"});
    playOpening(2);
    SocketThread::getInstance()->shutdown();
    // Away longer than the grace: no frame runs, so no re-login either.
    EXPECT_EQ(bot->waitExit(std::chrono::seconds(20)), 0) << log();
    EXPECT_TRUE(bot->said("won 1")) << log();
    // Back online: the server knows no game any more, so the lobby opens.
    ASSERT_TRUE(untilOnline([&] { return sceneName() == FivaraRoomScene::kName; })) << log();
    const protocol::user_back* reply = SaveUserInfoModule::getInstance()->getUserLogonResult();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->points, -10);  // an escape in the first room
}

}  // namespace
#endif
