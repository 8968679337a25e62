// The table's part in connection trouble, without a server: the waiting
// overlay, the other player's dropped-connection mark, the answers to
// "where was I" and the reconnect dialog after a failed connect.
#include "OnlineTableFixture.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraLoginFrame.h"
#include "lobby/LoginSettings.h"
#include "lobby/SaveRoomListModule.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "online/FivaraOnlineGameOverLayer.h"
#include "online/GameCreator.h"
#include "online/OnlineSession.h"

using namespace screentest;
using FivaraOnline::FivaraOnlinePlayLayer;

namespace {

class OnlineTableReconnect : public OnlineTableTest {
  protected:
    void SetUp() override {
        OnlineTableTest::SetUp();
        // Connects fail at once: nothing listens on port 1.
        conf = "ranking_host = none\ngateway_port = 1\n";
    }
    void TearDown() override {
        SaveUserInfoModule::getInstance()->clearUserData();
        SaveRoomListModule::getInstance()->clearRooms();
        SaveSelectGameModule::getInstance()->setCurrentRoom(0);
        GameCreator::getInstance()->setLobbySceneFactory({});
        OnlineTableTest::TearDown();
    }
    // A logged-in user in a free room: the start button's request goes out
    // (to no connection) and the table waits for a partner.
    void loggedInAtFreeRoom() {
        protocol::room_info room;
        room.roomId = 101;
        SaveRoomListModule::getInstance()->setRoomList(std::span(&room, 1));
        SaveSelectGameModule::getInstance()->setCurrentRoom(101);
        protocol::user_back me;
        me.userId = 10001;
        SaveUserInfoModule::getInstance()->setUserLogonResult(me);
    }
    bool shownIn(const char* slot, const char* name) const {
        engine::Node* s = engine::ui::Helper::seekWidgetByName(table->getRoot(), slot);
        engine::Node* w = s ? engine::ui::Helper::seekWidgetByName(s, name) : nullptr;
        return w && w->isVisible();
    }
    int stones() const {
        int n = 0;
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 15; ++y) n += table->stoneAt(x, y) != 0;
        return n;
    }
};

TEST_F(OnlineTableReconnect, TheWaitingOverlayGoesWithTheSeatingAndOffersNoReconnectLater) {
    // Each way the wait can end, and after it more than the overlay's 20 s.
    struct Case {
        const char* name;
        bool seated;
        bool started;
        bool dialogExpected;
    };
    for (const Case& c :
         {Case{"nobody came", false, false, true}, Case{"seated", true, false, false},
          Case{"game started", false, true, false}}) {
        SCOPED_TRACE(c.name);
        openTable(0);
        loggedInAtFreeRoom();
        table->onStart();
        ASSERT_EQ(table->getState(), FivaraOnlinePlayLayer::kWaiting);
        ASSERT_NE(find(FivaraLoadLayer::kName), nullptr);
        if (c.seated) table->setSeatNo(1);
        if (c.started) table->dealGameStart();
        // The server answers every heartbeat meanwhile: only the overlay
        // could ask for a reconnect.
        for (int i = 0; i < 7; ++i) {
            OnlineSession::getInstance()->onHeartbeatAnswer();
            wait(3);
        }
        EXPECT_EQ(find(FivaraLoadLayer::kName), nullptr);
        EXPECT_EQ(FivaraLoginFrame::isShowing(), c.dialogExpected);
        shutDown();
    }
}

TEST_F(OnlineTableReconnect, OnlyTheOtherSeatsDropAndReturnMoveItsMark) {
    openTable(1);
    table->dealUserCut(20002, 1);  // the user's own seat: not shown
    EXPECT_FALSE(shownIn("dl_opponent", "img_cut"));
    EXPECT_FALSE(shownIn("dl_oneself", "img_cut"));
    table->dealUserCut(20002, 0);
    EXPECT_TRUE(shownIn("dl_opponent", "img_cut"));
    EXPECT_FALSE(shownIn("dl_oneself", "img_cut"));
    table->dealUserReCome(20002, 1);
    EXPECT_TRUE(shownIn("dl_opponent", "img_cut"));
    table->dealUserReCome(20002, 0);
    EXPECT_FALSE(shownIn("dl_opponent", "img_cut"));
}

TEST_F(OnlineTableReconnect, AGameStillRunningEmptiesTheBoardForItsStateAndAnyOtherAnswerLeaves) {
    bool lobbyOpened = false;
    GameCreator::getInstance()->setLobbySceneFactory([&] {
        lobbyOpened = true;
        return engine::RefPtr<engine::Scene>(engine::Scene::create());
    });
    openTable(0);
    table->dealGameStart();
    turn(0, 30);
    ASSERT_TRUE(table->placeStone(7, 7));
    turn(1, 30);
    turn(0, 30);  // the user's turn when the connection went

    FivaraOnline::user_state playing;
    playing.state = FivaraOnline::user_state::kPlaying;
    table->dealReComeGame(&playing);
    frame();
    EXPECT_EQ(stones(), 0);
    // Until the table state has rebuilt the board, nobody's turn is shown
    // and no stone goes on the cleared board.
    EXPECT_NE(table->getState(), FivaraOnlinePlayLayer::kMyTurn);
    EXPECT_FALSE(table->placeStone(8, 8));
    EXPECT_FALSE(table->ring(FivaraOnlinePlayLayer::kOwnClock)->isVisible());
    EXPECT_FALSE(table->ring(FivaraOnlinePlayLayer::kOpponentClock)->isVisible());
    EXPECT_FALSE(lobbyOpened);

    // The game is over and its result is up: the user reads it first.
    engine::Node* parent = table->getParent();
    parent->addChild(engine::Layer::create(), 1, FivaraOnline::FivaraOnlineGameOverLayer::kName);
    FivaraOnline::user_state gone;
    table->dealReComeGame(&gone);
    EXPECT_FALSE(lobbyOpened);
    parent->removeChildByName(FivaraOnline::FivaraOnlineGameOverLayer::kName);
    table->dealReComeGame(&gone);
    EXPECT_TRUE(lobbyOpened);
}

TEST_F(OnlineTableReconnect, TheTableStateGivesTheRequestsLeftAndTheGamesLook) {
    openTable(0);
    FivaraOnline::CallReComeGameInfo info;
    info.board[7][7] = 1;
    info.seatToMove = 0;
    info.secondsLeft = 12;
    info.pullBacksLeft = 1;
    info.drawsLeft = 2;
    table->dealReComeGetGameInfo(&info);
    frame();
    EXPECT_EQ(table->getPullBackLeft(), 1);
    EXPECT_EQ(table->getDrawLeft(), 2);
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kMyTurn);
    EXPECT_EQ(table->getClockSide(), FivaraOnlinePlayLayer::kOwnClock);
    EXPECT_FALSE(engine::ui::Helper::seekWidgetByName(table->getRoot(), "btn_start")->isVisible());
    EXPECT_TRUE(shownIn("dl_opponent", "img_piece"));
    EXPECT_TRUE(shownIn("dl_oneself", "img_piece"));
    // A new game gives every request back.
    table->dealGameStart();
    EXPECT_EQ(table->getPullBackLeft(), FivaraOnlinePlayLayer::kRequestsPerGame);
    EXPECT_EQ(table->getDrawLeft(), FivaraOnlinePlayLayer::kRequestsPerGame);
}

TEST_F(OnlineTableReconnect, AFailedConnectOffersTheDialogWhoseReconnectTriesAgain) {
    openTable(0);
    storeLoginType(kLoginGuest);
    table->onConnectSeverCallBack(false);
    frame();
    ASSERT_TRUE(FivaraLoginFrame::isShowing());
    // A lost heartbeat while the user is asked does not ask again.
    table->dealCallUserRelogin();
    EXPECT_FALSE(table->getLogic()->isConnecting());
    EXPECT_EQ(find(FivaraLoadLayer::kName), nullptr);

    tapNamed("btn_ok");
    EXPECT_FALSE(FivaraLoginFrame::isShowing());
    EXPECT_TRUE(table->getLogic()->isConnecting());
    EXPECT_EQ(table->getLogic()->getConnectSeverCallBack(), table);
    auto* overlay = dynamic_cast<FivaraLoadLayer*>(find(FivaraLoadLayer::kName));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getMode(), FivaraLoadLayer::kRequest);
    EXPECT_EQ(overlay->getLocalZOrder(), 9999);

    // The waiting overlay's time-out shows the dialog once, however often.
    table->layerReturnCallBack(nullptr, 2);
    table->layerReturnCallBack(nullptr, 2);
    frame();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    int dialogs = 0;
    for (engine::Node* child : scene->getChildren())
        dialogs += child->getName() == FivaraLoginFrame::kName;
    EXPECT_EQ(dialogs, 1);
}

TEST_F(OnlineTableReconnect, ANeverLoggedInUserReconnectsWithoutTheLoadingOverlay) {
    openTable(0);
    storeLoginType(kLoginNever);
    table->dealCallUserRelogin();
    EXPECT_EQ(find(FivaraLoadLayer::kName), nullptr);
    EXPECT_TRUE(table->getLogic()->isConnecting());
}

TEST_F(OnlineTableReconnect, ALogicOutlivingItsTableReportsItsConnectToNobody) {
    openTable(0);
    table->startRelogin();
    engine::RefPtr<FivaraOnline::FivaraOnlineLogic> logic(table->getLogic());
    ASSERT_EQ(logic->getConnectSeverCallBack(), table);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frame();
    frame();
    EXPECT_EQ(logic->getConnectSeverCallBack(), nullptr);
    EXPECT_EQ(logic->getPlaySceneCallBack(), nullptr);
}

}  // namespace
