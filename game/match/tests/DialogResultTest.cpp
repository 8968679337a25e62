// The dialog after a five and the result screen: their two forms, the rules
// of the next button, and where each button leads.
#include "HubTestSupport.h"

#include <cmath>
#include <functional>
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "match/GameOverLayer.h"
#include "match/KillOkOrUndo.h"
#include "match/SaveFileManager.h"
#include "match/SelLevelLayer.h"
#include "match/SetUpLayer.h"

using namespace screentest;

namespace {

class DialogResult : public HubTest {
  protected:
    // Looked up anew at each call, so after the dialog closes this gives null rather than a stale
    // pointer.
    engine::Node* killDialog() const { return screen()->getChildByTag(KillOkOrUndo::kDialogTag); }
    engine::Node* resultScreen() const {
        return screen()->getChildByTag(GameOverLayer::kDialogTag);
    }
    // The dialogs mix buttons and plain images, so both kinds are tried; a tag with neither gives
    // a word that no expected path matches.
    static std::string picture(engine::Node* root, int tag) {
        engine::ui::Widget* w = widgetIn(root, tag);
        if (auto* button = dynamic_cast<engine::ui::Button*>(w)) return button->getNormalFile();
        if (auto* image = dynamic_cast<engine::ui::ImageView*>(w)) return image->getFileName();
        return "missing";
    }
    // A node's rectangle on the screen (unrotated nodes).
    static engine::Rect worldBox(engine::Node* node) {
        // Converts two opposite corners and sorts them, so the width and height come out positive
        // even if a parent flips the node. With rotation two corners would not be enough to bound
        // it.
        const engine::Size s = node->getContentSize();
        const engine::Vec2 a = node->convertToWorldSpace({0, 0});
        const engine::Vec2 b = node->convertToWorldSpace({s.width, s.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // The comparisons are strict, so boxes that merely share an edge do not overlap: one from x 0
    // to 10 and one from 10 to 20 are apart.
    static bool overlaps(const engine::Rect& p, const engine::Rect& q) {
        return p.getMinX() < q.getMaxX() && q.getMinX() < p.getMaxX() && p.getMinY() < q.getMaxY() &&
               q.getMinY() < p.getMaxY();
    }
    static bool shown(engine::Node* root, int tag) {
        engine::ui::Widget* w = widgetIn(root, tag);
        return w && w->isVisible();
    }
    // Black makes five on row 7 of a two-player match; White answers on row 9.
    void blackMakesFive() {
        // Black gets (3,7) to (6,7) and White (3,9) to (6,9) in turn; the tap at (7,7) then
        // completes the five, with nine stones on the board.
        for (int i = 0; i < 4; ++i) {
            tapCell(3 + i, 7);
            tapCell(3 + i, 9);
        }
        tapCell(7, 7);
        wait(1.0);  // the blink
    }
};

TEST_F(DialogResult, AfterALossUndoTakesBackTheWinningStoneAndTheHumansLastAndPlayGoesOn) {
    startMatch(0, 1);
    tapCell(7, 7);
    // The human's stone and the computer's answer make two. Tapping again before the answer is
    // there would not be the human's turn.
    waitForStones(2);
    tapCell(0, 0);
    waitForStones(4);
    ASSERT_EQ(stones(), 4);
    // The computer's stone was the five: the match ends with the computer to move.
    screen()->setPlayer(0);
    // The loss is staged on a board without a five: winner and end are set by hand first, and only
    // then is the ending run that opens the dialog.
    screen()->setWin(0);
    screen()->setGameOver(true);
    screen()->GameOver(0);
    engine::Node* kill = killDialog();
    ASSERT_NE(kill, nullptr);
    EXPECT_FALSE(screen()->getInPlayUI());
    EXPECT_TRUE(shown(kill, KillOkOrUndo::kUndo));
    // Where undo is offered, confirm has its accept picture; after a win it stands alone with
    // another one.
    EXPECT_EQ(picture(kill, KillOkOrUndo::kConfirm), "gameover/kill/btn_accept.png");

    tapTag(kill, KillOkOrUndo::kUndo);
    wait(0.6);
    EXPECT_EQ(killDialog(), nullptr);
    // Two of the four stones go, the computer's last and the human's at (0,0). One pair remains,
    // so the human is to move again.
    EXPECT_EQ(stones(), 2);
    EXPECT_EQ(cell(0, 0), kEmptyCell);
    EXPECT_EQ(screen()->getPlayer(), 1);
    EXPECT_FALSE(screen()->getGameOver());
    EXPECT_TRUE(screen()->getInPlayUI());
    back();  // honoured again: play goes on
    wait(0.1);
    EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
}

TEST_F(DialogResult, TheThinkingIndicatorStopsWithTheComputersWinningMove) {
    startMatch(0, 7);
    // White, the computer, has four in a row on row 12; Black is to move.
    for (int x = 3; x <= 6; ++x) PlayUI::m_iPositionPiece[x][12] = kWhiteCell;
    // Black's four stones are spread along row 0 so that they make no threat, and with four on
    // each side it is Black's turn.
    for (int x : {0, 4, 8, 12}) PlayUI::m_iPositionPiece[x][0] = kBlackCell;
    screen()->resumeChessPiece();
    const auto thinking = [&] {
        engine::ui::Widget* w = widgetIn(screen()->getPlayBkWidget(), PlayUI::kThinking);
        return w && w->isVisible();
    };
    {
        // Holds the computer's think open long enough to see the indicator. The block ends before
        // the wait for the answer, as the computer cannot move while the gate holds it.
        ThinkGate gate;
        tapCell(10, 10);
        ASSERT_TRUE(gate.waitStarted());
        frame();
        EXPECT_TRUE(thinking());
    }
    waitForStones(10);  // the nine on the board and the computer's answer
    // The four cover x 3 to 6, so the five can be completed at either end, x 2 or x 7; the test
    // accepts both.
    ASSERT_TRUE(cell(2, 12) == kWhiteCell || cell(7, 12) == kWhiteCell) << "the computer's five";
    EXPECT_FALSE(thinking()) << "with the winning stone";
    wait(1.0);  // the blink
    ASSERT_NE(killDialog(), nullptr);
    EXPECT_FALSE(thinking()) << "behind the dialog";
    tapTag(killDialog(), KillOkOrUndo::kConfirm);
    ASSERT_NE(resultScreen(), nullptr);
    EXPECT_FALSE(thinking()) << "behind the result screen";
}

// The dialog after a five leaves every stone in sight, above all the winning
// line in the middle of the board.
TEST_F(DialogResult, TheDialogAfterAFiveHidesNoStone) {
    startMatch(1);
    blackMakesFive();
    engine::Node* kill = killDialog();
    ASSERT_NE(kill, nullptr);
    engine::Node* panel = kill->findByName("panel_kill");
    ASSERT_NE(panel, nullptr);
    std::vector<engine::Rect> covered;
    // Gathers the panel and all its descendants, since a child may reach beyond its parent's box
    // and cover a stone there. Hidden parts are gathered as well, which makes the check stricter.
    std::function<void(engine::Node*)> collect = [&](engine::Node* node) {
        covered.push_back(worldBox(node));
        for (const auto& child : node->getChildren()) collect(child.get());
    };
    collect(panel);
    engine::Node* board = screen()->getBkChessLayOut();
    int stonesSeen = 0;
    for (const auto& child : board->getChildren()) {
        // Children tagged 0 to 224 are taken as stones; anything else on the board, and any hidden
        // child, is passed over.
        if (child->getTag() < 0 || child->getTag() >= 225 || !child->isVisible()) continue;
        ++stonesSeen;
        const engine::Rect stone = worldBox(child.get());
        for (const engine::Rect& part : covered) {
            EXPECT_FALSE(overlaps(part, stone)) << "stone " << child->getTag() << " is hidden";
        }
    }
    // Five black and four white stones. Without this count the loop above would also pass if it
    // had found no stones at all.
    EXPECT_EQ(stonesSeen, 9);
}

TEST_F(DialogResult, AfterAWinOnlyConfirmIsOfferedAndItOpensTheResultScreen) {
    startMatch(1);
    blackMakesFive();
    engine::Node* kill = killDialog();
    ASSERT_NE(kill, nullptr);
    EXPECT_FALSE(shown(kill, KillOkOrUndo::kUndo));
    EXPECT_EQ(picture(kill, KillOkOrUndo::kConfirm), "gameover/ok.png");
    EXPECT_FLOAT_EQ(widgetIn(kill, KillOkOrUndo::kConfirm)->getPositionX(), 300);

    tapTag(kill, KillOkOrUndo::kConfirm);
    engine::Node* result = resultScreen();
    ASSERT_NE(result, nullptr);
    // Confirm must close the first dialog as well as open the result, or both would lie on the
    // screen together.
    EXPECT_EQ(killDialog(), nullptr);
    EXPECT_EQ(picture(result, GameOverLayer::kTitle), "gameover/blk_win.png");
    EXPECT_EQ(picture(result, GameOverLayer::kPicture), "gameover/taohua.png");
    auto* time = dynamic_cast<engine::ui::Text*>(widgetIn(result, GameOverLayer::kTimeText));
    auto* steps = dynamic_cast<engine::ui::Text*>(widgetIn(result, GameOverLayer::kStepText));
    ASSERT_TRUE(time && steps);
    EXPECT_EQ(time->getString(), screen()->getStringTime(screen()->getTime()));
    // Nine stones were placed, but the step count is the winner's own: Black's five.
    EXPECT_EQ(steps->getString(), "5");
    const engine::Color4B colour = steps->getTextColor();
    EXPECT_EQ((std::array<int, 3>{colour.r, colour.g, colour.b}), (std::array<int, 3>{81, 45, 13}));
}

TEST_F(DialogResult, TheNextButtonFollowsTheModeTheResultAndThePasses) {
    // One result screen per row. As the rows show, playModel 0 is the computer, 1 two players and
    // 2 puzzles, while result 1 is a win, 0 a loss and 2 a draw.
    struct Case {
        const char* what;
        int playModel, result;
        bool ordinaryPass, puzzlePass;
        int heroRank, puzzle;
        const char* layout;
        bool next;  // next shown (and home hidden under it) or home in its place
        const char* nextPicture;
    };
    // Next is offered after a win against the computer until the ordinary pass is set, and after a
    // puzzle until the last of its collection, 28 for rank 10 and 57 for rank 11. The row after
    // the last puzzle keeps rank and puzzle at their final values to show that they do not affect
    // a computer match.
    const Case cases[] = {
        {"computer win", 0, 1, false, false, 0, 0, GameOverLayer::kWinLayout, true,
         "gameover/highlevel.png"},
        {"level 7 beaten", 0, 1, true, false, 0, 0, GameOverLayer::kWinLayout, false, nullptr},
        {"two players", 1, 1, false, false, 0, 0, GameOverLayer::kWinLayout, false, nullptr},
        {"puzzle solved", 2, 1, false, false, 10, 5, GameOverLayer::kWinLayout, true,
         "gameover/btn_next.png"},
        {"last middle puzzle", 2, 1, false, false, 10, 28, GameOverLayer::kWinLayout, false,
         nullptr},
        {"last high puzzle", 2, 1, false, false, 11, 57, GameOverLayer::kWinLayout, false, nullptr},
        {"computer win after the last puzzle", 0, 1, false, false, 11, 57,
         GameOverLayer::kWinLayout, true, "gameover/highlevel.png"},
        {"loss", 0, 0, false, false, 0, 0, GameOverLayer::kLoseLayout, false, nullptr},
        {"draw", 1, 2, false, false, 0, 0, GameOverLayer::kDrawLayout, false, nullptr},
        {"all puzzles passed", 2, 1, false, true, 11, 57, GameOverLayer::kPuzzlePassLayout, false,
         nullptr},
    };
    openHub();
    for (const Case& c : cases) {
        g_nPlayModel = c.playModel;
        g_bOrdinaryPass = c.ordinaryPass;
        g_bCanjuPass = c.puzzlePass;
        g_nHeroRank = c.heroRank;
        // The rank is stored less 7: the last middle puzzle, rank 10, is written as {3, 0, 28},
        // and the last high one, rank 11, as {4, 0, 57}. This must come before create, which
        // decides what to show.
        SaveFileManager::getInstance()->setStIntModelBigSmall({c.heroRank - 7, 0, c.puzzle});
        // No owner is passed because the buttons are only looked at here, never tapped.
        auto dialog = GameOverLayer::create(c.layout, nullptr, c.result);
        scene()->addChild(dialog);
        EXPECT_EQ(shown(dialog, GameOverLayer::kNext), c.next) << c.what;
        EXPECT_EQ(shown(dialog, GameOverLayer::kHome), !c.next) << c.what;
        if (c.next) {
            EXPECT_EQ(picture(dialog, GameOverLayer::kNext), c.nextPicture) << c.what;
        } else if (engine::ui::Widget* next = widgetIn(dialog, GameOverLayer::kNext)) {
            EXPECT_EQ(widgetIn(dialog, GameOverLayer::kHome)->getPosition(), next->getPosition())
                << c.what;
        }
        dialog->removeFromParent();
    }
}

TEST_F(DialogResult, NextAfterAWinPlaysTheNextLevelAndAfterLevelSevenHomeTakesItsPlace) {
    startMatch(0, 3);
    // Goes straight to the result screen, past the dialog that follows a five.
    screen()->RoleGameOver(1);
    ASSERT_NE(resultScreen(), nullptr);
    tapTag(resultScreen(), GameOverLayer::kNext);
    EXPECT_EQ(resultScreen(), nullptr);
    EXPECT_EQ(g_nLevel, 4);
    EXPECT_FALSE(screen()->getGameOver());
    // The computer can hold either colour, so its side is found by role kind 0. If neither side
    // had it, Black would be picked and the check below would fail.
    ChessRole* computer = screen()->getWhiteRole()->getRoleKind() == 0 ? screen()->getWhiteRole()
                                                                       : screen()->getBlackRole();
    EXPECT_EQ(computer->getRoleKind(), 0);
    EXPECT_EQ(computer->getAILevel(), 4);

    startMatch(0, 7);
    // No five is actually played here, so the pass is set by hand, and before the result screen is
    // built, since that reads it.
    g_bOrdinaryPass = true;  // the human completed five against level 7
    screen()->RoleGameOver(1);
    engine::Node* result = resultScreen();
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(shown(result, GameOverLayer::kNext));
    ASSERT_TRUE(shown(result, GameOverLayer::kHome));
    EXPECT_EQ(widgetIn(result, GameOverLayer::kHome)->getPosition(),
              widgetIn(result, GameOverLayer::kNext)->getPosition());
    tapTag(result, GameOverLayer::kHome);
    wait(0.1);
    EXPECT_EQ(sceneName(), "CStartScene");
}

TEST_F(DialogResult, AgainReplaysAndReturnGoesToTheHubWithTheDialogOfTheMode) {
    startMatch(0, 2);
    tapCell(7, 7);
    waitForStones(2);
    screen()->RoleGameOver(0);
    tapTag(resultScreen(), GameOverLayer::kAgain);
    EXPECT_EQ(resultScreen(), nullptr);
    EXPECT_FALSE(screen()->getGameOver());
    EXPECT_TRUE(screen()->getInPlayUI());

    for (int mode : {0, 1, 2}) {
        startMatch(mode, 2);  // in a puzzle g_nLevel holds the collection
        // The computer match is ended as a loss and the other two as wins, so return is tried
        // after both kinds of result.
        screen()->RoleGameOver(mode == 0 ? 0 : 1);
        tapNamed(GameOverLayer::kReturnName);
        ASSERT_EQ(sceneName(), CFivaraGobangScene::kName) << mode;
        // Mode 0 returns to the level choice, mode 2 to the puzzle collections, and mode 1 to the
        // bare hub.
        EXPECT_EQ(hubDialog(SelLevelLayer::kName) != nullptr, mode == 0) << mode;
        auto* setUp = dynamic_cast<SetUpLayer*>(hubDialog(SetUpLayer::kDialogTag));
        EXPECT_EQ(setUp != nullptr, mode == 2) << mode;
        // SetUpLayer takes its selection from g_nLevel when that is 1 to 3, so the 2 given to
        // startMatch must come back here.
        if (setUp) { EXPECT_EQ(setUp->getSelLevel(), 2); }
    }
}

}  // namespace
