// The online table's menu and dialogs against a real fivara-server: the
// game plays the user, a raw protocol peer on its own loopback connection
// the opponent (the game keeps one connection per process). Take-backs,
// draws, giving up and leaving go through the server, which referees them;
// the screen only follows what it says.
#include "ScreenFixture.h"

#ifdef FIVARA_SERVER_BINARY
#include <algorithm>
#include <optional>
#include <vector>

#include "RawPeer.h"
#include "ServerProcess.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/SaveUserInfoModule.h"
#include "match/CFivaraGobangScene.h"
#include "online/FivaraOnlineGameOverLayer.h"
#include "online/FivaraOnlineJumpBoxLayer.h"
#include "online/FivaraOnlinePlayScene.h"
#include "online/Outbox.h"
#include "protocol/Commands.h"
#include "protocol/Defaults.h"
#include "protocol/Hall.h"
#include "protocol/Session.h"
#include "protocol/Table.h"
#include "text/GameText.h"

using namespace screentest;
using namespace protocol;
using FivaraOnline::FivaraOnlineJumpBoxLayer;
using FivaraOnline::FivaraOnlinePlayLayer;
using FivaraOnline::FivaraOnlinePlayScene;

namespace {

struct BoardPointXY {
    int x = -1;
    int y = -1;
};

class OnlineTableRequests : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        setOutboxObserver([this](uint16_t cmd, std::span<const uint8_t>) { sent.push_back(cmd); });
    }
    void TearDown() override {
        setOutboxObserver(nullptr);
        engine::UserDefault::getInstance()->setIntegerForKey(
            FivaraOnlinePlayLayer::kPlacementModeKey, 0);
        peer.reset();
        ScreenTest::TearDown();
        server.reset();
    }

    // The user at a table of the first public room with the peer, the game
    // placing stones at the touch.
    void seatBoth(std::vector<std::string> flags = {}) {
        flags.push_back("--no-house-players");
        server.emplace(flags);
        const uint16_t gateway = server->port("gateway");
        ASSERT_NE(gateway, 0) << server->logText();
        launchAgainstGateway(gateway);
        engine::UserDefault::getInstance()->setIntegerForKey(
            FivaraOnlinePlayLayer::kPlacementModeKey, 1);
        engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
        frame();
        tapNamed("btn_online");
        FivaraRoomLayer* lobby = nullptr;
        ASSERT_TRUE(untilOnline([&] {
            lobby = dynamic_cast<FivaraRoomLayer*>(find(FivaraRoomLayer::kName));
            return lobby && lobby->roomOfPanel(0) != nullptr;
        })) << server->logText();
        room = lobby->roomOfPanel(0)->roomId;
        tapNamed("dl_primary");
        ASSERT_TRUE(untilOnline([&] { return sceneName() == FivaraOnlinePlayScene::kName; }))
            << server->logText();

        peer.emplace(onlinetest::RawPeer::connectTo(server->port("game")));
        ASSERT_TRUE(peer->connected());
        LoginRequest login;
        login.gameId = kDefaultGameId;
        login.deviceId = "opponent-device";
        login.appVersion = "1.0";
        login.packageName = "org.fivara.game";
        peer->send(kCmdLogin, login);
        const std::optional<user_back> back = peerGets<user_back>(kCmdLoginAccepted);
        ASSERT_TRUE(back) << server->logText();
        peerId = back->userId;
        peer->send(kCmdEnterRoom, RoomAndUserRequest{room, peerId});
        ASSERT_TRUE(untilOnline([&] { return peer->has(kCmdRoomEntered); }));

        tapNamed("btn_start");
        ASSERT_TRUE(
            untilOnline([&] { return table()->getState() == FivaraOnlinePlayLayer::kWaiting; }));
        peer->send(kCmdAskPairing, RoomAndUserRequest{room, peerId});
        ASSERT_TRUE(untilOnline([&] {
            return peer->has(kCmdPairDone) && table()->getState() >= FivaraOnlinePlayLayer::kMyTurn;
        })) << server->logText();
        std::vector<player_info> players;
        ASSERT_TRUE(decodeList(*peer->take(kCmdPairDone), players));
        for (const auto& p : players)
            if (p.userId == peerId) {
                peerSeat = p.seat;
                peerRoute = RoutingPrefix{room, p.deskId, peerId};
            }
        me = table()->getMySeat();
        ASSERT_EQ(peerSeat, 1 - me);
    }

    // The first message of cmd that reaches the peer, waiting for it.
    template <class T>
    std::optional<T> peerGets(uint16_t cmd) {
        std::optional<T> got;
        untilOnline([&] {
            if (!got) got = peer->takeBody<T>(cmd);
            return got.has_value();
        });
        return got;
    }
    bool peerGot(uint16_t cmd) {
        bool got = false;
        untilOnline([&] { return got = got || peer->take(cmd).has_value(); });
        return got;
    }

    FivaraOnlinePlayLayer* table() const {
        return dynamic_cast<FivaraOnlinePlayLayer*>(find(FivaraOnlinePlayLayer::kName));
    }
    int stones() const {
        int n = 0;
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 15; ++y) n += table()->stoneAt(x, y) != 0;
        return n;
    }
    // Points far enough apart that nobody makes five: the user's on the
    // even rows from the bottom, the peer's on the even rows from the top,
    // every other column.
    BoardPointXY freePoint(bool mine) const {
        for (int row = 0; row < 7; row += 2)
            for (int x = 0; x < 15; x += 2) {
                const int y = mine ? row : 14 - row;
                if (table()->stoneAt(x, y) == 0) return {x, y};
            }
        return {-1, -1};
    }
    // The user's stone, once it is the user's turn; the point it went to.
    BoardPointXY myMove() {
        EXPECT_TRUE(untilOnline([&] {
            return table()->getState() == FivaraOnlinePlayLayer::kMyTurn;
        })) << server->logText();
        // Whatever the peer heard so far is about earlier turns.
        peerToMove();
        peerCalled = -1;
        const BoardPointXY p = freePoint(true);
        const engine::Vec2 at = table()->pointOnScreen(p.x, p.y);
        tap(at.x, at.y);
        EXPECT_EQ(table()->stoneAt(p.x, p.y), me + 1);
        return p;
    }
    // The peer's turn as the server called it: the last 0x4021 it got.
    bool peerToMove() {
        while (auto call = peer->takeBody<CallMoveStruct>(kCmdCallMove)) peerCalled = call->seat;
        return peerCalled == peerSeat;
    }
    // The peer's stone, once the server gave it the turn; the game draws it.
    BoardPointXY peerMove() {
        EXPECT_TRUE(untilOnline([&] { return peerToMove(); })) << server->logText();
        peerCalled = -1;
        const BoardPointXY p = freePoint(false);
        peer->sendRouted(kCmdMove, peerRoute,
                         MoveChessPieceStruct{peerSeat, p.x, p.y, peerSeat + 1});
        EXPECT_TRUE(untilOnline([&] { return table()->stoneAt(p.x, p.y) == peerSeat + 1; }))
            << server->logText();
        return p;
    }
    // One stone by whoever is to move.
    void nextStone() {
        if (table()->getState() == FivaraOnlinePlayLayer::kMyTurn) {
            myMove();
            // Both have heard the server hand the turn over.
            EXPECT_TRUE(untilOnline([&] {
                return peerToMove() &&
                       table()->getClockSide() == FivaraOnlinePlayLayer::kOpponentClock;
            })) << server->logText();
        } else {
            peerMove();
            EXPECT_TRUE(untilOnline([&] {
                return table()->getState() == FivaraOnlinePlayLayer::kMyTurn;
            })) << server->logText();
        }
    }
    // Stones until done holds; false when it did not within a game's worth.
    bool playUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 30 && !done() && !::testing::Test::HasFailure(); ++i) nextStone();
        return done();
    }
    void peerAnswer(uint16_t cmd, bool agreed) {
        RequestPullBackResult answer;
        answer.seat = peerSeat;
        answer.agreed = agreed ? 1 : 0;
        peer->sendRouted(cmd, peerRoute, answer);
    }
    // Opens the menu and taps one of its buttons.
    void fromMenu(const std::string& button) {
        tapNamed("btn_menu");
        tapNamed(button);
    }
    bool enabled(const std::string& name) const {
        auto* b = dynamic_cast<engine::ui::Button*>(find(name));
        return b && b->isEnabled() && b->getNormalFile().find("1.png") == std::string::npos;
    }
    bool shown(const std::string& name) const {
        engine::Node* w = find(name);
        return w && w->isVisibleOnScreen();
    }
    std::string textOf(const std::string& name) const {
        auto* t = dynamic_cast<engine::ui::Text*>(find(name));
        return t ? t->getString() : "<none>";
    }
    // A text of the open dialog.
    std::string dialogText(const std::string& name) const {
        engine::Node* dialog = find(FivaraOnlineJumpBoxLayer::kName);
        auto* t = dialog ? dynamic_cast<engine::ui::Text*>(dialog->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    int sentCount(uint16_t cmd) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), cmd));
    }
    std::string resultLine() const {
        auto* result = dynamic_cast<FivaraOnline::FivaraOnlineGameOverLayer*>(
            find(FivaraOnline::FivaraOnlineGameOverLayer::kName));
        auto* line = result ? engine::ui::Helper::seekWidgetByName<engine::ui::Text>(
                                  result->getRoot(), "text_result")
                            : nullptr;
        return line ? line->getString() : "<none>";
    }

    std::optional<looptest::ServerProcess> server;
    std::optional<onlinetest::RawPeer> peer;
    std::vector<uint16_t> sent;
    int32_t room = 0;
    uint32_t peerId = 0;
    int peerSeat = -1;
    int peerCalled = -1;
    int me = -1;
    RoutingPrefix peerRoute;
};

TEST_F(OnlineTableRequests, DrawAndGiveUpWaitForTheFifthRoundAndAGiveUpLosesTheGame) {
    ASSERT_NO_FATAL_FAILURE(seatBoth());
    EXPECT_FALSE(enabled("btn_pullBack")) << "nothing to take back on an empty board";
    while (stones() < 8 && !HasFailure()) {
        nextStone();
        EXPECT_FALSE(enabled("btn_requestDraw")) << stones() << " stones";
        EXPECT_FALSE(enabled("btn_giveUp")) << stones() << " stones";
    }
    // Eight stones are four rounds; the ninth begins the fifth.
    nextStone();
    ASSERT_EQ(stones(), 9);
    EXPECT_TRUE(enabled("btn_giveUp"));
    EXPECT_EQ(enabled("btn_requestDraw"), table()->getState() == FivaraOnlinePlayLayer::kMyTurn);
    EXPECT_EQ(table()->isDrawAllowed(), true);
    // A greyed button opens nothing.
    if (!enabled("btn_requestDraw")) {
        fromMenu("btn_requestDraw");
        EXPECT_EQ(find(FivaraOnlineJumpBoxLayer::kName), nullptr);
        if (shown("dl_menu")) tapNamed("btn_menu");
    }

    fromMenu("btn_giveUp");
    ASSERT_TRUE(shown("dl_giveUp"));
    EXPECT_EQ(dialogText("text_content"), getStrByLanguage(IDX_LN_Giveup_Or_Not, 0));
    tapNamed("btn_ok");
    EXPECT_EQ(sentCount(kCmdGiveUp), 1);
    ASSERT_TRUE(untilOnline([&] { return table()->getState() == FivaraOnlinePlayLayer::kOver; }))
        << server->logText();
    ASSERT_TRUE(untilOnline([&] { return find(FivaraOnline::FivaraOnlineGameOverLayer::kName); }));
    EXPECT_NE(resultLine().find(getStrByLanguage(IDX_LN_Own_Give_up, 0)), std::string::npos)
        << resultLine();
    const std::optional<GameOverStruct> over = peerGets<GameOverStruct>(kCmdGameOver);
    ASSERT_TRUE(over) << server->logText();
    EXPECT_EQ(over->reason, GameOverStruct::kGaveUp);
    EXPECT_GT(over->change[peerSeat], 0);
    EXPECT_FALSE(enabled("btn_giveUp"));
}

TEST_F(OnlineTableRequests, ThreeTakeBacksUseUpTheCounterAndAnAgreedDrawEndsTheGame) {
    ASSERT_NO_FATAL_FAILURE(seatBoth());
    for (int request = 0; request < 3; ++request) {
        const bool agree = request != 1;
        // Play until the user has moved last with a take-back open to them.
        ASSERT_TRUE(playUntil([&] { return table()->canRequestPullBack(); }));
        ASSERT_TRUE(enabled("btn_pullBack"));
        EXPECT_EQ(textOf("txt_pullBackTimes"), std::to_string(3 - request));
        const int before = stones();
        BoardPointXY last{};
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 15; ++y)
                if (table()->stoneAt(x, y) == me + 1 && (y > last.y || (y == last.y && x > last.x)))
                    last = {x, y};

        fromMenu("btn_pullBack");
        ASSERT_TRUE(shown("dl_requestPullback"));
        EXPECT_EQ(dialogText("text_content"), getStrByLanguage(IDX_LN_Request_Undo, 0));
        tapNamed("btn_ok");
        EXPECT_EQ(find("dl_requestPullback"), nullptr);
        ASSERT_TRUE(untilOnline([&] { return table()->getPullBackLeft() == 2 - request; }))
            << server->logText();
        EXPECT_EQ(textOf("text_HintMessage"), getStrByLanguage(IDX_LN_Wait_Confirm_You_Undo, 0));
        EXPECT_FALSE(enabled("btn_pullBack")) << "one request a round";
        ASSERT_TRUE(peerGot(kCmdPullBack)) << server->logText();

        peerAnswer(kCmdPullBackAnswer, agree);
        const int hint = agree ? IDX_LN_Agree_Your_Undo_Request : IDX_LN_Refuse_Your_Undo_Request;
        ASSERT_TRUE(untilOnline([&] {
            return textOf("text_HintMessage") == getStrByLanguage(hint, 0);
        })) << server->logText();
        if (agree) {
            // The stone goes and the turn comes back to the user.
            EXPECT_EQ(stones(), before - 1);
            EXPECT_EQ(table()->stoneAt(last.x, last.y), 0);
            ASSERT_TRUE(
                untilOnline([&] { return table()->getState() == FivaraOnlinePlayLayer::kMyTurn; }));
        } else {
            EXPECT_EQ(stones(), before);
            EXPECT_EQ(table()->getState(), FivaraOnlinePlayLayer::kOtherTurn);
        }
    }
    // All three used: greyed even where a take-back would be open, counter hidden.
    ASSERT_TRUE(playUntil([&] {
        return table()->getState() == FivaraOnlinePlayLayer::kOtherTurn &&
               table()->isPullBackAllowed();
    }));
    EXPECT_EQ(table()->getPullBackLeft(), 0);
    EXPECT_FALSE(enabled("btn_pullBack"));
    EXPECT_FALSE(shown("txt_pullBackTimes"));

    // A draw agreed: the server ends the game drawn.
    ASSERT_TRUE(playUntil([&] {
        return stones() >= 9 && table()->getState() == FivaraOnlinePlayLayer::kMyTurn &&
               table()->isDrawAllowed();
    }));
    ASSERT_TRUE(enabled("btn_requestDraw"));
    fromMenu("btn_requestDraw");
    ASSERT_TRUE(shown("dl_requestDraw"));
    tapNamed("btn_ok");
    ASSERT_TRUE(peerGot(kCmdDraw)) << server->logText();
    ASSERT_TRUE(untilOnline([&] { return table()->getDrawLeft() == 2; }));
    EXPECT_EQ(textOf("text_HintMessage"), getStrByLanguage(IDX_LN_Wait_Confirm_You_Draw, 0));
    peerAnswer(kCmdDrawAnswer, true);
    ASSERT_TRUE(untilOnline([&] { return find(FivaraOnline::FivaraOnlineGameOverLayer::kName); }))
        << server->logText();
    EXPECT_NE(resultLine().find(getStrByLanguage(IDX_LN_Game_Drawn, 0)), std::string::npos)
        << resultLine();
    EXPECT_EQ(textOf("text_HintMessage"), getStrByLanguage(IDX_LN_Agree_Your_Draw_Request, 0));
    // The game's end gives the next game its three of each again.
    EXPECT_EQ(table()->getPullBackLeft(), 3);
    EXPECT_EQ(table()->getDrawLeft(), 3);
    EXPECT_EQ(textOf("txt_pullBackTimes"), "3");
}

TEST_F(OnlineTableRequests, TheOpponentsRequestsAreAnsweredInTheirDialogsOrLeftToTheServer) {
    // The server waits longer for an answer than the dialog counts down.
    ASSERT_NO_FATAL_FAILURE(seatBoth({"--answer-seconds", "30"}));
    // The peer takes its stone back, the user agrees.
    if (table()->getState() == FivaraOnlinePlayLayer::kMyTurn) nextStone();
    const BoardPointXY peerLast = peerMove();
    ASSERT_TRUE(untilOnline([&] { return table()->getState() == FivaraOnlinePlayLayer::kMyTurn; }));
    peer->sendRouted(kCmdPullBack, peerRoute, RequestPullBack{peerSeat});
    ASSERT_TRUE(untilOnline([&] { return shown("dl_replyPullBack"); })) << server->logText();
    EXPECT_EQ(dialogText("text_content"), getStrByLanguage(IDX_LN_Undo_Or_Not, 0));
    EXPECT_EQ(dialogText("text_time"), "10S");
    wait(2);
    EXPECT_EQ(dialogText("text_time"), "8S");
    tapNamed("btn_agree");
    EXPECT_EQ(sentCount(kCmdPullBackAnswer), 1);
    EXPECT_EQ(find("dl_replyPullBack"), nullptr);
    ASSERT_TRUE(untilOnline([&] { return table()->stoneAt(peerLast.x, peerLast.y) == 0; }))
        << server->logText();
    // The turn goes back to the peer.
    ASSERT_TRUE(untilOnline([&] {
        return peerToMove() && table()->getState() == FivaraOnlinePlayLayer::kOtherTurn;
    })) << server->logText();
    const std::optional<RequestPullBackResult> result =
        peerGets<RequestPullBackResult>(kCmdPullBackAnswer);
    ASSERT_TRUE(result) << server->logText();
    EXPECT_EQ(result->agreed, 1);
    EXPECT_EQ(result->seat, me);

    // The peer offers a draw on its turn; the countdown runs out and sends nothing.
    ASSERT_TRUE(playUntil([&] { return stones() >= 8 && peerToMove(); }));
    peer->sendRouted(kCmdDraw, peerRoute, RequestPullBack{peerSeat});
    ASSERT_TRUE(untilOnline([&] { return shown("dl_replyDraw"); })) << server->logText();
    const int answersBefore = sentCount(kCmdDrawAnswer);
    wait(FivaraOnlineJumpBoxLayer::kAnswerSeconds + 1.5);
    auto* dialog = dynamic_cast<FivaraOnlineJumpBoxLayer*>(find(FivaraOnlineJumpBoxLayer::kName));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialogText("text_time"), "0S");
    EXPECT_FALSE(dialog->isCountingDown());
    EXPECT_EQ(sentCount(kCmdDrawAnswer), answersBefore);
    // The peer's next stone ends the offer as refused, in the user's name.
    peerMove();
    ASSERT_TRUE(untilOnline([&] { return find("dl_replyDraw") == nullptr; })) << server->logText();
    EXPECT_EQ(sentCount(kCmdDrawAnswer), answersBefore);
    // The server's hand-over of the turn is a message of its own behind the
    // stone's, which may come a frame later (as in nextStone).
    EXPECT_TRUE(untilOnline([&] { return table()->getState() == FivaraOnlinePlayLayer::kMyTurn; }))
        << server->logText();
}

TEST_F(OnlineTableRequests, LeavingMidGameAsksFirstThenLosesAndGoesBackToTheLobby) {
    ASSERT_NO_FATAL_FAILURE(seatBoth());
    nextStone();
    fromMenu("btn_return");
    ASSERT_TRUE(shown("dl_return"));
    EXPECT_EQ(dialogText("text_content"), getStrByLanguage(IDX_LN_Double_Score_On_Halfway, 0));
    tapNamed("btn_cancel");
    EXPECT_EQ(sentCount(kCmdLeaveTable), 0);
    back();
    ASSERT_TRUE(shown("dl_return"));
    tapNamed("btn_ok");
    EXPECT_EQ(sentCount(kCmdLeaveTable), 1);
    ASSERT_TRUE(untilOnline([&] { return sceneName() == FivaraRoomScene::kName; }))
        << server->logText();
    const std::optional<GameOverStruct> over = peerGets<GameOverStruct>(kCmdGameOver);
    ASSERT_TRUE(over) << server->logText();
    EXPECT_EQ(over->reason, GameOverStruct::kLeft);
    EXPECT_LT(over->change[me], 0);
    EXPECT_GT(over->change[peerSeat], 0);
    // The escape reaches the user's own points in the lobby.
    EXPECT_TRUE(untilOnline([&] {
        return SaveUserInfoModule::getInstance()->getUserLogonResult()->points == over->change[me];
    })) << SaveUserInfoModule::getInstance()->getUserLogonResult()->points;
}

}  // namespace
#endif
