// The in-match menu: a modal dialog with the placing-mode and forbidden-move
// switches, home, close and sharing; and the share page.
#include <filesystem>

#include "HubTestSupport.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "match/HelpAndShare.h"
#include "match/MenuLayer.h"
#include "match/PlayUIHooks.h"

using namespace screentest;

namespace {

class DialogMenu : public HubTest {
  protected:
    // Null when the tap opened no menu or the child of that name is of another class, so tests
    // that go on to use the menu's parts should assert it first.
    MenuLayer* openMenu() {
        tapNamed("btn_menu");
        return dynamic_cast<MenuLayer*>(screen()->getChildByName(MenuLayer::kName));
    }
    // Returns a word instead of failing when the tag has no button, so the comparison in the test
    // reports the problem and nothing dereferences null.
    static std::string normalPicture(engine::Node* menu, int tag) {
        auto* button = dynamic_cast<engine::ui::Button*>(widgetIn(menu, tag));
        return button ? button->getNormalFile() : "missing";
    }
    // An absent widget counts as not shown. EXPECT_FALSE(shown(...)) therefore also passes when
    // the tag does not exist, while EXPECT_TRUE proves both presence and visibility.
    static bool shown(engine::Node* menu, int tag) {
        engine::ui::Widget* w = widgetIn(menu, tag);
        return w && w->isVisible();
    }
};

TEST_F(DialogMenu, FadesInOverTwoSecondsAndNothingBelowItCanBeTouched) {
    startMatch(1);
    MenuLayer* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(screen()->getInPlayUI());
    engine::Node* layout = menu->getLayout();
    // The bounds follow a fade from 0 to 255 over two seconds: near 0 at once, about 127 after one
    // second (hence 100 to 160), and full after 2.1 seconds.
    EXPECT_LT(layout->getOpacity(), 20);
    wait(1.0);
    EXPECT_GT(layout->getOpacity(), 100);
    EXPECT_LT(layout->getOpacity(), 160);
    wait(1.1);
    EXPECT_EQ(layout->getOpacity(), 255);

    // The same cell is tapped again once the menu is closed. That second tap proves the cell can
    // be reached, so the first one failed because of the menu and not because of a bad position.
    tapCell(0, 14);  // beside the menu's frame, over the board
    EXPECT_EQ(stones(), 0);
    tapTag(menu, MenuLayer::kClose);
    EXPECT_EQ(screen()->getChildByName(MenuLayer::kName), nullptr);
    EXPECT_TRUE(screen()->getInPlayUI());
    tapCell(0, 14);
    EXPECT_EQ(cell(0, 14), kBlackCell);
}

TEST_F(DialogMenu, TheForbiddenMoveSwitchChangesTheVeryNextBlackPlacement) {
    startMatch(1);
    // Black (5,7) (6,7) and (7,5) (7,6), White far away: (7,7) is a double three.
    const int moves[][2] = {{5, 7}, {0, 0}, {6, 7}, {0, 2}, {7, 5}, {0, 4}, {7, 6}, {0, 6}};
    // Eight taps alternate the colours, so it is Black's turn again, which the assertion confirms
    // before the switch is tried.
    for (const auto& m : moves) tapCell(m[0], m[1]);
    ASSERT_EQ(screen()->getPlayer(), 1);

    MenuLayer* menu = openMenu();
    // The match starts with the rule off: the off button has its selected picture and its mark.
    // Switching on must change both buttons and both marks, as the two settings exclude each
    // other.
    EXPECT_EQ(normalPicture(menu, MenuLayer::kHandCutOff), "menu/close.png");
    EXPECT_TRUE(shown(menu, MenuLayer::kHandCutOffMark));
    tapTag(menu, MenuLayer::kHandCutOn);
    EXPECT_TRUE(g_bHandCut);
    EXPECT_EQ(normalPicture(menu, MenuLayer::kHandCutOn), "menu/open.png");
    EXPECT_EQ(normalPicture(menu, MenuLayer::kHandCutOff), "menu/close_an.png");
    EXPECT_TRUE(shown(menu, MenuLayer::kHandCutOnMark));
    EXPECT_FALSE(shown(menu, MenuLayer::kHandCutOffMark));
    tapTag(menu, MenuLayer::kClose);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("bhandcut", false));
    // A refused placement leaves the cell empty and the turn with Black, so the very same cell can
    // be tried again below with the rule off.
    tapCell(7, 7);
    EXPECT_EQ(cell(7, 7), kEmptyCell);
    EXPECT_EQ(screen()->getPlayer(), 1);

    menu = openMenu();
    tapTag(menu, MenuLayer::kHandCutOff);
    tapTag(menu, MenuLayer::kClose);
    EXPECT_FALSE(g_bHandCut);
    tapCell(7, 7);
    EXPECT_EQ(cell(7, 7), kBlackCell);
}

TEST_F(DialogMenu, ThePlacingModeSwitchIsStoredAndTheNextTouchPlacesAtOnce) {
    // Mode 0 is the drag mode, so the switch really has something to change; starting in mode 1
    // would let the checks on the stored value pass without a tap taking effect.
    startMatch(1, 1, 1, /*fallModel=*/0);
    MenuLayer* menu = openMenu();
    EXPECT_EQ(normalPicture(menu, MenuLayer::kTapMode), "menu/falldown_an.png");
    EXPECT_EQ(normalPicture(menu, MenuLayer::kDragMode), "menu/move.png");
    EXPECT_TRUE(shown(menu, MenuLayer::kDragMark));
    EXPECT_FALSE(shown(menu, MenuLayer::kTapMark));
    tapTag(menu, MenuLayer::kTapMode);
    EXPECT_EQ(g_fallModel, 1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("fivara_type", 0), 1);
    EXPECT_EQ(normalPicture(menu, MenuLayer::kTapMode), "menu/falldown.png");
    EXPECT_EQ(normalPicture(menu, MenuLayer::kDragMode), "menu/move_an.png");
    EXPECT_TRUE(shown(menu, MenuLayer::kTapMark));
    EXPECT_FALSE(shown(menu, MenuLayer::kDragMark));
    tapTag(menu, MenuLayer::kClose);
    tapCell(4, 4);
    EXPECT_EQ(cell(4, 4), kBlackCell);
}

TEST_F(DialogMenu, HomeDuringTheComputersThinkLeavesOnlyOnceTheThinkIsOver) {
    startMatch(0, 3);
    ThinkGate thinks;  // before the move, or the computer's think may finish first
    tapCell(7, 7);
    wait(0.6);
    ASSERT_TRUE(thinks.waitStarted());
    MenuLayer* menu = openMenu();
    tapTag(menu, MenuLayer::kHome);
    wait(0.2);
    // While the think is held, home may only record the wish to leave in g_bExitThread. The scene
    // changes after the worker has ended, so the release and the wait for the threads must come
    // before the last check.
    EXPECT_EQ(sceneName(), "PlayGobangScene");
    EXPECT_TRUE(g_bExitThread);
    thinks.release();
    engine::waitForWorkerThreads(10);
    wait(0.1);
    EXPECT_EQ(sceneName(), "CStartScene");
}

TEST_F(DialogMenu, HomeLeavesForTheStartScreenWhenNothingThinks) {
    startMatch(1);
    tapTag(openMenu(), MenuLayer::kHome);
    wait(0.1);
    EXPECT_EQ(sceneName(), "CStartScene");
}

TEST_F(DialogMenu, TheSharePageTakesThePlaceOfTheMenuAndHandsAPictureToSharing) {
    startMatch(1);
    MenuLayer* menu = openMenu();
    tapTag(menu, MenuLayer::kShare);
    // Page and menu panel are parts of the same layer, and opening one hides the other; the way
    // back reverses this without building a new menu.
    EXPECT_FALSE(shown(menu, MenuLayer::kPanel));
    EXPECT_TRUE(shown(menu, MenuLayer::kSharePage));
    tapTag(menu, 105);  // share a picture of the match
    EXPECT_TRUE(std::filesystem::exists(dir / "share_screenshot.png"));
    EXPECT_FALSE(shownToast().empty());
    tapTag(menu, 107);  // back to the menu
    EXPECT_TRUE(shown(menu, MenuLayer::kPanel));
    EXPECT_FALSE(shown(menu, MenuLayer::kSharePage));
}

TEST_F(DialogMenu, TheSharePageClosesBackIntoPlay) {
    startMatch(1);
    // Closing the page has to set this flag to true again, so without the false here the last
    // check would prove nothing.
    screen()->setInPlayUI(false);  // as the (hidden) share button does
    playui_hooks::openSharePage(*screen());
    engine::Node* page = screen()->getChildByTag(HelpAndShare::kDialogTag);
    ASSERT_NE(page, nullptr);
    tapTag(page, HelpAndShare::kShareFriends);
    EXPECT_TRUE(std::filesystem::exists(dir / "share_screenshot.png"));
    tapTag(page, HelpAndShare::kClose);
    EXPECT_EQ(screen()->getChildByTag(HelpAndShare::kDialogTag), nullptr);
    EXPECT_TRUE(screen()->getInPlayUI());
}

}  // namespace
