// The mode hub: new, resumed or asked-about matches, its dialogs and its back key.
#include <chrono>
#include <thread>

#include "HubTestSupport.h"
#include "board/BoardString.h"
#include "engine/ui/ImageView.h"
#include "match/HeroRank.h"
#include "match/NewGameOrContine.h"
#include "match/SelLevelLayer.h"
#include "match/SetUpLayer.h"
#include "text/GameText.h"

using namespace screentest;

namespace {

class Hub : public HubTest {
  protected:
    // Nothing answers there, so a connect fails at once.
    static constexpr const char* kNoServer =
        "gateway_port = 9\nfile_store_base = http://127.0.0.1:9/\nfallback_address = 127.0.0.1\n";
    // The toast that comes once the background connect has given up (in real
    // time: the connect runs on its own thread).
    std::string waitForToast() {
        // Each round lets 10 ms of real time pass for the connecting thread and 0.05 s of game
        // time for the screen. The limit of 100 rounds is thus 5 s of game time, below the
        // overlay's six seconds, so a toast caused by the time-out fails the check. The loop
        // itself gives up after 500 rounds.
        int steps = 0;
        for (; steps < 500 && shownToast().empty(); ++steps) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            wait(0.05);
        }
        EXPECT_LT(steps, 100) << "the connect's own answer, not the overlay's six-second time-out";
        return shownToast();
    }
    // A match against the computer with one move each, left by its back
    // button: the save exists and is marked changed.
    std::string leaveComputerMatchAfterOneMoveEach(int level = 2) {
        startMatch(0, level);
        tapCell(7, 7);
        waitForStones(2);
        // Taken before leaving, so that a resumed match can be compared with the position as it
        // was played.
        const std::string board = boardToString(PlayUI::m_iPositionPiece);
        tapNamed("btn_back");
        wait(0.1);
        EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
        return board;
    }
    // The level the running match is played at, as its screen, its computer
    // side and the shared level say it.
    void expectMatchAtLevel(int level) {
        // A failed ASSERT leaves only this helper; the calling test continues after it.
        ASSERT_EQ(sceneName(), "PlayGobangScene");
        EXPECT_EQ(g_nLevel, level);
        // The computer plays White in these matches, so its level is read from the white role.
        EXPECT_EQ(screen()->getWhiteRole()->getAILevel(), level);
        auto* picture = dynamic_cast<engine::ui::ImageView*>(
            widgetIn(screen()->getPlayBkWidget(), PlayUI::kLevelPicture));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getFileName(), "playui/level/level" + std::to_string(level) + ".png");
    }
};

TEST_F(Hub, TheLevelChoiceWithoutASaveThenLevelFourStartsANewMatchAtLevelFour) {
    openHub();
    tapHubButton(FivaraGobang::kComputer);
    ASSERT_NE(hubDialog(SelLevelLayer::kName), nullptr);
    EXPECT_EQ(hubDialog(NewGameOrContine::kName), nullptr);
    // The level buttons are tagged 90 plus the level: 94 is level 4, and below 93 is level 3 and
    // 97 level 7.
    tapTag(hubDialog(SelLevelLayer::kName), 94);
    EXPECT_EQ(sceneName(), "PlayGobangScene");
    EXPECT_EQ(g_nLevel, 4);
    EXPECT_EQ(g_nPlayModel, 0);
    EXPECT_EQ(screen()->getWhiteRole()->getAILevel(), 4);
    EXPECT_EQ(stones(), 0);
}

TEST_F(Hub, AChangedComputerSaveAsksAboveTheLevelChoiceAfterARestartAndContinueResumesAtOnce) {
    const std::string board = leaveComputerMatchAfterOneMoveEach();
    // Only what was stored survives the restart, so the position compared at the end must have
    // come from the save.
    relaunch();
    openHub();
    tapHubButton(FivaraGobang::kComputer);
    engine::Node* levels = hubDialog(SelLevelLayer::kName);
    engine::Node* question = hubDialog(NewGameOrContine::kName);
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(question, nullptr);
    // Brings the child list into drawing order; before sorting, a later place in the list need not
    // mean drawn on top.
    scene()->sortAllChildren();
    const auto& children = scene()->getChildren();
    const auto at = [&](engine::Node* n) {
        return std::find(children.begin(), children.end(), n) - children.begin();
    };
    EXPECT_GT(at(question), at(levels)) << "the question is drawn above the level choice";

    tapTag(question, NewGameOrContine::kContinue);
    EXPECT_EQ(sceneName(), "PlayGobangScene");
    EXPECT_EQ(boardToString(PlayUI::m_iPositionPiece), board);
    // With one move each on the board it is Black's turn, player 1.
    EXPECT_EQ(screen()->getPlayer(), 1);
}

TEST_F(Hub, AResumedComputerMatchKeepsItsLevelAfterAPuzzleCollectionWasOpened) {
    // Level 7 is outside the range of 1 to 3 that collections write to g_nLevel, so a level left
    // over from a collection cannot be mistaken for the saved one.
    const std::string board = leaveComputerMatchAfterOneMoveEach(7);
    back();  // the level choice the match screen left open
    tapHubButton(FivaraGobang::kPuzzles);
    tapTag(hubDialog(SetUpLayer::kDialogTag), SetUpLayer::kHigh);
    ASSERT_EQ(g_nLevel, 3) << "the collection holds the shared level";
    // The first back leaves the collection and the second the dialog it was opened from.
    back();
    back();
    ASSERT_EQ(hubDialog(SetUpLayer::kDialogTag), nullptr);

    tapHubButton(FivaraGobang::kComputer);
    tapTag(hubDialog(NewGameOrContine::kName), NewGameOrContine::kContinue);
    expectMatchAtLevel(7);
    EXPECT_EQ(boardToString(PlayUI::m_iPositionPiece), board);
    // Ends the match as a loss to see which record it counts for. It must be the one for level 7,
    // not the one for level 3, the value the collection had left in g_nLevel.
    screen()->RoleGameOver(0);
    const auto records = SaveFileManager::getInstance()->readHeroRankInfo();
    EXPECT_EQ(records[7].losses, 1);
    EXPECT_EQ(records[3].losses, 0);
}

TEST_F(Hub, PickingAnotherLevelThanTheUnchangedSavesAsksAndContinueKeepsTheSavedLevel) {
    // Both answers run through the same steps in one test, so each round has to end without a save
    // and without open dialogs.
    for (int answer : {NewGameOrContine::kContinue, NewGameOrContine::kNew}) {
        SCOPED_TRACE(answer);
        const std::string board = leaveComputerMatchAfterOneMoveEach(7);
        // The saved level itself continues without asking; left again
        // without a move, the save is unchanged.
        tapTag(hubDialog(SelLevelLayer::kName), 97);
        expectMatchAtLevel(7);
        ASSERT_EQ(boardToString(PlayUI::m_iPositionPiece), board);
        tapNamed("btn_back");
        wait(0.1);
        ASSERT_EQ(sceneName(), CFivaraGobangScene::kName);
        back();
        tapHubButton(FivaraGobang::kComputer);
        // With an unchanged save the hub button alone raises no question; it comes only when a
        // level other than the saved one is picked.
        ASSERT_EQ(hubDialog(NewGameOrContine::kName), nullptr) << "an unchanged save";

        tapTag(hubDialog(SelLevelLayer::kName), 93);
        // The pick must not start anything yet, as the answer decides between the saved match and
        // a new one.
        ASSERT_EQ(sceneName(), CFivaraGobangScene::kName);
        engine::Node* question = hubDialog(NewGameOrContine::kName);
        ASSERT_NE(question, nullptr);
        EXPECT_GT(question->getLocalZOrder(), hubDialog(SelLevelLayer::kName)->getLocalZOrder());
        tapTag(question, answer);
        // Continue goes back to level 7 and its stones, although level 3 was tapped; new takes the
        // tapped level and an empty board.
        if (answer == NewGameOrContine::kContinue) {
            expectMatchAtLevel(7);
            EXPECT_EQ(boardToString(PlayUI::m_iPositionPiece), board);
        } else {
            expectMatchAtLevel(3);
            EXPECT_EQ(stones(), 0);
        }
        tapNamed("btn_back");
        wait(0.1);
        // Closes the level choice that leaving the match opened, then the save is removed so that
        // the next answer starts from the same state.
        back();
        SaveFileManager::getInstance()->removeChessDataFile("");
    }
}

TEST_F(Hub, NewClosesTheQuestionAndTheNextLevelPickStartsAFreshMatch) {
    leaveComputerMatchAfterOneMoveEach();
    back();  // the level choice the match screen left open
    ASSERT_EQ(hubDialog(SelLevelLayer::kName), nullptr);
    tapHubButton(FivaraGobang::kComputer);
    engine::Node* question = hubDialog(NewGameOrContine::kName);
    ASSERT_NE(question, nullptr);
    // New starts no match by itself: it closes only the question and leaves the level choice open.
    // The level picked next then starts at once, without a second question.
    tapTag(question, NewGameOrContine::kNew);
    EXPECT_EQ(hubDialog(NewGameOrContine::kName), nullptr);
    ASSERT_NE(hubDialog(SelLevelLayer::kName), nullptr);
    EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
    tapTag(hubDialog(SelLevelLayer::kName), 93);
    EXPECT_EQ(sceneName(), "PlayGobangScene");
    EXPECT_EQ(stones(), 0);
    EXPECT_EQ(g_nLevel, 3);
}

TEST_F(Hub, AnUnchangedTwoPlayerSaveResumesWithoutAsking) {
    startMatch(1);
    tapCell(7, 7);
    tapCell(8, 8);
    tapNamed("btn_back");
    wait(0.1);
    // Resumed once and left again without a move: the save is unchanged.
    g_bNewGame = false;
    newPlayGame(1, "");
    frame();
    ASSERT_EQ(stones(), 2);
    tapNamed("btn_back");
    wait(0.1);
    ASSERT_EQ(sceneName(), CFivaraGobangScene::kName);

    tapHubButton(FivaraGobang::kTwoPlayers);
    EXPECT_EQ(sceneName(), "PlayGobangScene");
    EXPECT_EQ(stones(), 2);
    EXPECT_EQ(cell(8, 8), kWhiteCell);
}

TEST_F(Hub, BackClosesTheOpenDialogsInTheirOrderAndThenLeavesForTheStartScene) {
    openHub();
    auto rules = engine::Node::create();
    // Empty nodes are enough for some of these dialogs, as the back key finds them by name. The
    // names must therefore match those the hub looks for.
    scene()->addChild(rules, 1, "killalllaw");
    scene()->addChild(engine::Node::create(), 100, "RuleLayer");
    scene()->addChild(HeroRank::create(HeroRank::kLayout, hub()), HeroRank::kDepth,
                      HeroRank::kDialogTag);
    // The reference keeps the dialog alive after back has taken it off the scene, because the
    // lambda below goes on asking it for its child.
    engine::RefPtr<SetUpLayer> setUp(hub()->openSetUp());
    setUp->addChild(engine::Node::create(), 1, "famousechess");
    hub()->openLevelChoice();
    frame();

    // Lists the dialogs in the order in which back must close them, from the level choice to the
    // rules.
    const auto open = [&] {
        return std::vector<bool>{hubDialog(SelLevelLayer::kName) != nullptr,
                                 setUp->getChildByName("famousechess") != nullptr,
                                 hubDialog(SetUpLayer::kDialogTag) != nullptr,
                                 hubDialog(HeroRank::kDialogTag) != nullptr,
                                 hubDialog("RuleLayer") != nullptr,
                                 hubDialog("killalllaw") != nullptr};
    };
    using V = std::vector<bool>;
    // Each press clears exactly one more entry from the left and leaves the rest open. After six
    // presses nothing is open, and only the seventh leaves the hub.
    for (const V& expected : {V{0, 1, 1, 1, 1, 1}, V{0, 0, 1, 1, 1, 1}, V{0, 0, 0, 1, 1, 1},
                              V{0, 0, 0, 0, 1, 1}, V{0, 0, 0, 0, 0, 1}, V{0, 0, 0, 0, 0, 0}}) {
        back();
        EXPECT_EQ(open(), expected);
        EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
    }
    back();
    wait(0.1);
    EXPECT_EQ(sceneName(), "CStartScene");
}

TEST_F(Hub, EachDialogOpensFromItsButtonAndClosesFromItsOwn) {
    struct Case {
        int button;
        int dialogTag;  // or -1: the level choice, found by name
        int closer;
    };
    for (const Case c : {Case{FivaraGobang::kComputer, -1, SelLevelLayer::kClose},
                         Case{FivaraGobang::kRecords, HeroRank::kDialogTag, HeroRank::kClose},
                         Case{FivaraGobang::kPuzzles, SetUpLayer::kDialogTag, SetUpLayer::kBack}}) {
        openHub();
        tapHubButton(c.button);
        // Searches again at each call, because a pointer kept from before the closing tap could
        // refer to a destroyed dialog.
        const auto dialog = [&] {
            return c.dialogTag < 0 ? hubDialog(SelLevelLayer::kName) : hubDialog(c.dialogTag);
        };
        ASSERT_NE(dialog(), nullptr) << c.button;
        tapTag(dialog(), c.closer);
        frame();
        EXPECT_EQ(dialog(), nullptr) << c.button;
        EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
    }
    // Puzzles come last in the list, and their button has set the play mode to 2.
    EXPECT_EQ(g_nPlayModel, 2);
    tapHubButton(FivaraGobang::kBack);
    wait(0.1);
    EXPECT_EQ(sceneName(), "CStartScene");
}

// The layer a puzzle collection opens the question on: it carries the file.
class PuzzleCarrier : public engine::Layer, public PuzzleFileCarrier {
  public:
    explicit PuzzleCarrier(std::string file) : file_(std::move(file)) {}
    const std::string& getChanllegeFileSrc() const override { return file_; }

  private:
    std::string file_;
};

TEST_F(Hub, InAPuzzleTheQuestionContinuesOrRestartsTheCarriersPuzzle) {
    const std::string file = "challenge/model/middle/5.dat";
    for (int button : {NewGameOrContine::kContinue, NewGameOrContine::kNew}) {
        openHub();
        g_nPlayModel = 2;
        g_nHeroRank = 10;
        g_bGoonGame = false;
        // The local reference keeps the carrier alive through the change of scene, so its
        // visibility can still be checked after the tap.
        auto carrier = engine::makeRef<PuzzleCarrier>(file);
        scene()->addChild(carrier, 100);
        // The carrier is both parent and owner of the question, which is how the question gets to
        // the puzzle file.
        carrier->addChild(NewGameOrContine::create(NewGameOrContine::kLayout, carrier), 100);
        frame();
        tapTag(carrier, button);
        EXPECT_FALSE(carrier->isVisible()) << button;
        ASSERT_EQ(sceneName(), "PlayGobangScene") << button;
        EXPECT_EQ(screen()->getStrFile(), file);
        // Both buttons open the same file; g_bNewGame is what tells a restart from a continued
        // puzzle.
        EXPECT_EQ(g_bNewGame, button == NewGameOrContine::kNew);
        if (button == NewGameOrContine::kNew) {
            EXPECT_GT(stones(), 0) << "the puzzle's position";
        }
    }
}

TEST_F(Hub, ButtonsSoundWhenPressedDownAndActWhenReleased) {
    openHub();
    // Drops the sounds made while the hub opened, so that the exact comparison below sees only the
    // press.
    audio->clearEvents();
    engine::ui::Widget* records = widgetIn(hub(), FivaraGobang::kRecords);
    const engine::Size s = records->getContentSize();
    const engine::Vec2 p = records->convertToWorldSpace({s.width / 2, s.height / 2});
    using Phase = engine::EventDispatcher::TouchPhase;
    // The touch is sent in two halves with a frame after each, to look at the state while the
    // finger is still down.
    app->injectTouch(Phase::Began, p);
    frame();
    EXPECT_EQ(audio->describedEvents(),
              std::vector<std::string>{"playEffect sound/effect/btndown.wav"});
    EXPECT_EQ(hubDialog(HeroRank::kDialogTag), nullptr);
    app->injectTouch(Phase::Ended, p);
    frame();
    EXPECT_NE(hubDialog(HeroRank::kDialogTag), nullptr);
    // Still the one sound from the press: the release opens the dialog without adding another.
    EXPECT_EQ(audio->describedEvents().size(), 1u);
}

TEST_F(Hub, ALaunchIntentAndTheOnlineButtonReportAnUnreachableServer) {
    intent = "fivara://friendroom?code=123456";
    conf += kNoServer;
    launch();
    wait(0.6);  // the start screen follows the intent into the hub
    ASSERT_EQ(sceneName(), CFivaraGobangScene::kName);
    // No toast yet means the hub has not tried to connect, so the overlay found after the next
    // quarter second belongs to the intent.
    EXPECT_EQ(shownToast(), "");
    wait(0.25);  // and the hub follows it into online play
    EXPECT_NE(hubDialog(FivaraGobang::kLoadLayerName), nullptr) << "the overlay covers the connect";
    const std::string anomaly = getStrByLanguage(IDX_LN_Network_Anomaly, 0);
    // An empty text would equal the empty result of waitForToast when no toast comes, and the
    // comparison would pass without one.
    ASSERT_FALSE(anomaly.empty());
    EXPECT_EQ(waitForToast(), anomaly);
    EXPECT_EQ(hubDialog(FivaraGobang::kLoadLayerName), nullptr);

    // The first toast has to go before the button is tried, or its text would be taken for the
    // answer to the second connect.
    wait(3.0);  // the toast has gone
    ASSERT_EQ(shownToast(), "");
    tapHubButton(FivaraGobang::kOnline);
    EXPECT_EQ(waitForToast(), anomaly);
    EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
}

TEST_F(Hub, ALaunchIntentIsFollowedOnceAndThenCleared) {
    intent = "room:123";
    conf += kNoServer;
    launch();
    wait(0.9);  // start screen, hub, the online path
    ASSERT_EQ(sceneName(), CFivaraGobangScene::kName);
    ASSERT_FALSE(waitForToast().empty());
    // The intent must be cleared once followed, since both the start screen and the hub act on it
    // whenever they open.
    EXPECT_EQ(PUB_GetGlobelIntent(), "");
    wait(3.0);  // the toast has gone

    tapHubButton(FivaraGobang::kBack);
    // Well over the 0.6 s in which the start screen followed an intent in the test above, so a
    // bounce would show by now.
    wait(1.5);
    EXPECT_EQ(sceneName(), "CStartScene") << "the start screen no longer bounces to the hub";
    openHub();
    wait(0.5);
    EXPECT_EQ(shownToast(), "") << "a rebuilt hub does not follow the intent again";
}

}  // namespace
