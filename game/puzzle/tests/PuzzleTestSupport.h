/*
 * Each step here works on the screen the one before it brought up: openHub replaces the running
 * scene, openCollection and openRules tap their way on from it, and tapItem works on the list of
 * the collection they reached. The lookups search the running scene again on every call and keep
 * no pointer, so they return null when the screen is not there. Saved results are read and written
 * through SaveFileManager, without touching a widget.
 */
#pragma once
// The puzzle screens driven headless: reach the hub, open the rules or a
// puzzle collection through its buttons, tap items, read their looks.

#include <string>

#include "MatchFixture.h"
#include "ai/AIGlobals.h"
#include "engine/UserDefault.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "match/CFivaraGobangScene.h"
#include "match/FivaraGobang.h"
#include "match/MatchGlobals.h"
#include "match/PuzzleGlobals.h"
#include "match/SaveFileManager.h"
#include "match/SetUpLayer.h"
#include "puzzle/FamouseChess.h"
#include "puzzle/KillAllLawer.h"

namespace screentest {

class PuzzleScreenTest : public MatchTest {
  protected:
    // The values set below are globals and a static counter that outlive a single test, so each
    // test starts from the same state whatever ran before it.
    void SetUp() override {
        MatchTest::SetUp();
        g_fallModel = 1;
        g_bFallModeNotice = true;
        FamouseChess::_nCount = 0;
    }

    engine::Scene* scene() const { return engine::Director::getInstance()->getRunningScene(); }
    void openHub() {
        // A test that has already launched the app keeps it; only a missing app is started.
        if (!app) launch();
        // Tap placing; every hub reads the mode from the settings.
        engine::UserDefault::getInstance()->setIntegerForKey("fivara_type", 1);
        engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
        frame();
        frame();
    }
    // A null root gives null, so a failed lookup ends as a failed assertion in tapWidget and not
    // as a null dereference.
    static engine::ui::Widget* widgetIn(engine::Node* root, int tag) {
        return root ? engine::ui::Helper::seekWidgetByTag(root, tag) : nullptr;
    }
    // Taps the widget's centre: a 100 by 60 widget is hit at its local point (50, 30), converted
    // to world coordinates. A failed ASSERT leaves only this helper, so the calling test runs on
    // and has to check the outcome itself.
    void tapWidget(engine::Node* w) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisibleOnScreen());
        const engine::Size s = w->getContentSize();
        const engine::Vec2 p = w->convertToWorldSpace({s.width / 2, s.height / 2});
        tap(p.x, p.y);
    }
    void tapTag(engine::Node* root, int tag) { tapWidget(widgetIn(root, tag)); }

    SetUpLayer* setUp() const {
        return scene() ? dynamic_cast<SetUpLayer*>(scene()->getChildByTag(SetUpLayer::kDialogTag))
                       : nullptr;
    }
    FamouseChess* collection() const {
        return setUp() ? dynamic_cast<FamouseChess*>(setUp()->getChildByName(FamouseChess::kName))
                       : nullptr;
    }
    KillAllLawer* rules() const {
        return scene() ? dynamic_cast<KillAllLawer*>(scene()->getChildByName(KillAllLawer::kName))
                       : nullptr;
    }
    // From the hub's puzzle button and the set-up dialog's button 101, 102 or 103.
    FamouseChess* openCollection(int button) {
        openHub();
        tapTag(scene()->getChildByName(FivaraGobang::kName), FivaraGobang::kPuzzles);
        if (!setUp()) return nullptr;
        tapTag(setUp(), button);
        return collection();
    }
    KillAllLawer* openRules() {
        openHub();
        tapTag(scene()->getChildByName(FivaraGobang::kName), FivaraGobang::kRules);
        return rules();
    }

    // Scrolls the item's row to the top of the list when it is out of sight,
    // then taps it.
    void tapItem(ChallengeModel* screen, int index) {
        ASSERT_NE(screen, nullptr);
        engine::ui::Layout* item = screen->itemAt(index);
        ASSERT_NE(item, nullptr) << "no item " << index;
        engine::ui::ListView* list = screen->getList();
        // Items lie three to a row, so index 7 is in row 7 / 3 = 2 and its top is two row heights
        // below the top of the content.
        const float rowTop = kRowHeight * static_cast<float>(index / 3);
        // The container's y when the first row is at the top. With a view of 600 and content of
        // 1000 this is -400; adding a rowTop of 200 gives -200, which lifts the content until that
        // row is at the top.
        const float top = list->getContentSize().height - list->getInnerContainerSize().height;
        list->setInnerContainerPosition({0, top + rowTop});
        frame();
        tapWidget(item);
    }
    static constexpr float kRowHeight = ChallengeModel::kRowSize.height;

    static bool hasTick(engine::Node* item) {
        return item->getChildByTag(ChallengeModel::kTick) != nullptr;
    }
    static bool looksPlayed(engine::ui::Layout* item) {
        return item->getBackGroundImage() == ChallengeModel::kPlayedPicture;
    }
    static engine::Color4B labelColour(engine::Node* item) {
        auto* label =
            dynamic_cast<engine::Label*>(item->getChildByName(ChallengeModel::kLabelName));
        // Without a label the result is fully transparent black, so a comparison with an opaque
        // colour fails instead of crashing.
        return label ? label->getTextColor() : engine::Color4B{0, 0, 0, 0};
    }
    static int status(int record, int index) {
        return SaveFileManager::getInstance()->getStModelBigSmall()[record].status[index];
    }
    static void setStatus(int record, int index, int result) {
        // The item is selected first, because saveInfoToDataFile is given only the result and not
        // the place it belongs to.
        SaveFileManager::getInstance()->setStIntModelBigSmall({record, 0, index});
        SaveFileManager::getInstance()->saveInfoToDataFile(result);
    }
};

}  // namespace screentest
