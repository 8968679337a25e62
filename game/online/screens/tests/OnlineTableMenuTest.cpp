// The online table's menu, dialogs and hint line on the headless game,
// driven through the listener calls: what an open panel or dialog takes
// never reaches the board, the back key answers an open dialog, a start
// refused for points opens its dialog, and the hint's two forms.
#include <cstdlib>

#include "OnlineTableFixture.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "lobby/FivaraSettingLayer.h"
#include "lobby/SaveRoomListModule.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "online/FivaraOnlineJumpBoxLayer.h"
#include "online/GameCreator.h"
#include "protocol/Defaults.h"
#include "protocol/Hall.h"
#include "protocol/Session.h"
#include "text/GameText.h"

using namespace screentest;
using FivaraOnline::BoardPoint;
using FivaraOnline::FivaraOnlineJumpBoxLayer;
using FivaraOnline::FivaraOnlinePlayLayer;

namespace {

// Plays the server's part by calling the table's deal methods directly, taps widgets by name or
// board point, then reads back the table's state, aim and visible panels. Each test first puts a
// table into the fixture's shared table pointer, which the helpers here use. An aim equal to a
// default BoardPoint means that no point is aimed at, and the tests use this to tell whether a
// touch reached the board.
class OnlineTableMenu : public OnlineTableTest {
  protected:
    // The turn call is needed as well as the game start: until the user's seat has the turn, a
    // touch on the grid sets no aim and the board checks would prove nothing.
    void startGame(int seat) {
        openTable(seat);
        table->dealGameStart();
        turn(seat, 30);
    }
    void tapPoint(int x, int y) {
        const engine::Vec2 p = table->pointOnScreen(x, y);
        tap(p.x, p.y);
    }
    // False both for a hidden widget and for one that is gone. Where a dialog must really be
    // removed, the tests compare find() with nullptr instead.
    bool shown(const std::string& name) const {
        engine::Node* w = find(name);
        return w && w->isVisibleOnScreen();
    }
    // The user in a room that asks for more points than the user has.
    static void inRoomAbovePoints() {
        // One point short: 99 against a minimum of 100. The values go into process-wide singletons
        // after the table is open, so the refusal comes from what they hold when the button is
        // tapped.
        protocol::room_info room;
        room.gameId = protocol::kDefaultGameId;
        room.roomId = 103;
        room.roomType = 1;
        room.minPoints = 100;
        SaveRoomListModule::getInstance()->setRoomList(std::vector<protocol::room_info>{room});
        SaveSelectGameModule::getInstance()->setCurrentRoom(room.roomId);
        protocol::user_back me;
        me.userId = 77;
        me.points = 99;
        SaveUserInfoModule::getInstance()->setUserLogonResult(me);
    }
    engine::ui::Text* hint() const {
        return engine::ui::Helper::seekWidgetByName<engine::ui::Text>(table->getRoot(),
                                                                      "text_HintMessage");
    }
};

TEST_F(OnlineTableMenu, TouchesAnOpenMenuOrDialogTakesNeverReachTheBoard) {
    startGame(0);
    tapNamed("btn_menu");
    ASSERT_TRUE(shown("dl_menu"));
    snapshot("online-table-menu");
    tapPoint(10, 7);  // beside the menu: the touch only closes it
    EXPECT_FALSE(shown("dl_menu"));
    // (10, 7) is a grid point and it is the user's turn, so a touch that got through would have
    // left an aim there.
    EXPECT_EQ(table->getAim(), BoardPoint{});

    tapNamed("btn_menu");
    tapNamed("btn_return");  // mid-game: asks first
    ASSERT_TRUE(shown("dl_return"));
    snapshot("online-dialog-return");
    // Still the user's turn while the dialog asks, so only the dialog can keep the next tap off
    // the board.
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kMyTurn);
    tapPoint(7, 7);
    EXPECT_EQ(table->getAim(), BoardPoint{});
    tapNamed("btn_cancel");
    EXPECT_EQ(find("dl_return"), nullptr);
    EXPECT_EQ(sceneName(), FivaraOnline::FivaraOnlinePlayScene::kName);

    // The settings panel from the menu, as opened from a game.
    tapNamed("btn_menu");
    tapNamed("btn_setting");
    EXPECT_FALSE(shown("dl_menu"));
    ASSERT_NE(find(FivaraSettingLayer::kName), nullptr);
    EXPECT_FALSE(shown("btn_change"));
    tapPoint(7, 7);
    EXPECT_EQ(table->getAim(), BoardPoint{});
    tapNamed("btn_close");
    EXPECT_EQ(find(FivaraSettingLayer::kName), nullptr);

    // The same tap with nothing open does set the aim, which shows that the empty aims above came
    // from the panels and not from a tap that missed.
    tapPoint(7, 7);
    EXPECT_EQ(table->getAim(), (BoardPoint{7, 7}));
}

TEST_F(OnlineTableMenu, AnAgreedTakeBackEmptiesThePointAndPutsTheMarkOnTheMoveBefore) {
    startGame(0);
    // The fields are seat, x, y and stone, where the stone is the seat plus one: seat 0 plays 1,
    // seat 1 plays 2.
    FivaraOnline::MoveChessPieceStruct black{0, 7, 7, 1};
    table->dealPlayerMoveChessPieces(&black);
    FivaraOnline::MoveChessPieceStruct white{1, 8, 8, 2};
    table->dealPlayerMoveChessPieces(&white);
    // Gives the user an aim at (3, 3), so that the take-back below has one to clear.
    turn(0, 30);
    tapPoint(3, 3);
    ASSERT_EQ(table->getAim(), (BoardPoint{3, 3}));
    engine::Node* mark = find("img_mark");
    ASSERT_NE(mark, nullptr);
    // The mark's position is relative to its parent, so it is converted to world space before
    // comparing with pointOnScreen. Each call reads it afresh, after the mark has moved.
    auto markAt = [mark] { return mark->getParent()->convertToWorldSpace(mark->getPosition()); };
    EXPECT_EQ(markAt(), table->pointOnScreen(8, 8));

    // The opponent's stone back (answered by the user), Black's the last move again.
    FivaraOnline::RequestPullBackResult result;
    // The seat is the one that answers, not the one whose stone goes. x and y name the stone to
    // remove, previousX and previousY the move that gets the mark.
    result.seat = 0;
    result.agreed = 1;
    result.x = 8;
    result.y = 8;
    result.previousX = 7;
    result.previousY = 7;
    table->dealPlayerRequestPullBackResult(&result);
    frame();
    EXPECT_EQ(table->stoneAt(8, 8), 0);
    EXPECT_EQ(table->stoneAt(7, 7), 1);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(markAt(), table->pointOnScreen(7, 7));
    EXPECT_EQ(table->getAim(), BoardPoint{});

    // The first stone back (agreed by the opponent): no move before it.
    result.seat = 1;
    result.x = result.y = 7;
    // -1 stands for no earlier move, so the mark is hidden instead of moved.
    result.previousX = result.previousY = -1;
    table->dealPlayerRequestPullBackResult(&result);
    frame();
    EXPECT_EQ(table->stoneAt(7, 7), 0);
    EXPECT_FALSE(mark->isVisible());
}

TEST_F(OnlineTableMenu, TheBackKeyCancelsAConfirmationButLeavesAnAnswerOpen) {
    startGame(1);
    back();
    ASSERT_TRUE(shown("dl_return"));
    // The first back key opened the question, the second answers it as cancel would: the dialog
    // goes and the table stays.
    back();
    EXPECT_EQ(find("dl_return"), nullptr);
    EXPECT_EQ(sceneName(), FivaraOnline::FivaraOnlinePlayScene::kName);

    // The user sits at seat 1 here, so a request from seat 0 is the opponent's and opens the reply
    // dialog.
    FivaraOnline::RequestPullBack request{0};
    table->dealPlayerRequestPullBack(&request);
    frame();
    ASSERT_TRUE(shown("dl_replyPullBack"));
    EXPECT_EQ(find("dl_replyDraw"), nullptr) << "a dialog keeps only its own panel";
    wait(3);
    snapshot("online-dialog-reply");
    back();
    EXPECT_TRUE(shown("dl_replyPullBack"));
    EXPECT_EQ(find("dl_return"), nullptr);
    // Only one dialog at a time: the game's end closes it.
    FivaraOnline::GameOverStruct over;
    table->dealGameOver(&over);
    frame();
    EXPECT_EQ(find(FivaraOnlineJumpBoxLayer::kName), nullptr);
}

TEST_F(OnlineTableMenu, AStartRefusedForPointsOpensItsDialogWhoseOkLeavesTheTable) {
    launch();
    engine::Director::getInstance()->replaceScene(FivaraOnline::FivaraOnlinePlayScene::create());
    frame();
    table = dynamic_cast<FivaraOnlinePlayLayer*>(find(FivaraOnlinePlayLayer::kName));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getState(), FivaraOnlinePlayLayer::kIdle);
    inRoomAbovePoints();
    tapNamed("btn_start");
    ASSERT_TRUE(shown("dl_lackPoint"));
    EXPECT_EQ(find("dl_lackPoint")->findByName("btn_cancel"), nullptr);
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kIdle);
    int lobbies = 0;
    // Stands in for the real lobby and counts how often the table asks for it.
    GameCreator::getInstance()->setLobbySceneFactory([&lobbies] {
        ++lobbies;
        return engine::Scene::create();
    });
    tapNamed("btn_ok");
    // The factory holds a reference to the local counter, so it must be gone before the test
    // returns.
    GameCreator::getInstance()->setLobbySceneFactory(nullptr);
    EXPECT_EQ(lobbies, 1);
    EXPECT_NE(sceneName(), FivaraOnline::FivaraOnlinePlayScene::kName);
}

TEST_F(OnlineTableMenu, PlayingAgainRefusedForPointsLeavesTheStartButtonAndOpensNothing) {
    openTable(0);
    FivaraOnline::GameOverStruct over;
    table->dealGameOver(&over);
    frame();
    inRoomAbovePoints();
    tapNamed("btn_continue");
    // Unlike a refused btn_start, this refusal shows no dialog; the table just falls back to idle.
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kIdle);
    EXPECT_TRUE(shown("btn_start"));
    EXPECT_TRUE(shown("btn_menu"));
    EXPECT_EQ(find(FivaraOnlineJumpBoxLayer::kName), nullptr);
}

class OnlineTableHint : public OnlineTableMenu {
  protected:
    void SetUp() override {
        locale = "ja_JP";
        OnlineTableMenu::SetUp();
    }
};

TEST_F(OnlineTableHint, TheWaitingTextStandsStillAndAnAnswerRisesIntoPlaceAndFadesOut) {
    startGame(0);
    // Seat 0 is the user's own here, so the same message that opens a reply dialog for an
    // opponent's request shows the waiting text.
    FivaraOnline::RequestPullBack mine{0};
    table->dealPlayerRequestPullBack(&mine);
    frame();
    const engine::Vec2 place = hint()->getPosition();
    EXPECT_EQ(hint()->getString(), getStrByLanguage(IDX_LN_Wait_Confirm_You_Undo, 0));
    EXPECT_EQ(hint()->getFontSize(), 26);
    wait(3);
    EXPECT_EQ(hint()->getOpacity(), 255);
    EXPECT_EQ(hint()->getPosition().y, place.y);

    FivaraOnline::RequestPullBackResult refused;
    // agreed keeps its default, which the table takes as a refusal.
    refused.seat = 1;
    table->dealPlayerRequestPullBackResult(&refused);
    EXPECT_EQ(hint()->getString(), getStrByLanguage(IDX_LN_Refuse_Your_Undo_Request, 0));
    EXPECT_EQ(hint()->getFontSize(), 40);
    // Read without a frame in between, to catch the start of the animation: 10 below its place and
    // fully transparent. After 0.5 s it is in place and nearly opaque, and by 1.6 s it has faded
    // out.
    EXPECT_EQ(hint()->getPosition().y, place.y - 10);
    EXPECT_EQ(hint()->getOpacity(), 0);
    wait(0.5);
    EXPECT_NEAR(hint()->getPosition().y, place.y, 0.5);
    EXPECT_GT(hint()->getOpacity(), 200);
    wait(1.1);
    EXPECT_EQ(hint()->getOpacity(), 0);
    EXPECT_EQ(table->stoneAt(0, 0), 0) << "a refusal takes nothing off the board";
}

}  // namespace
