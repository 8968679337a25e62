#include "match/FivaraGobang.h"

#include "app/CStartScene.h"
#include "board/GameGlobals.h"
#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/UserDefault.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "lobby/LoginFlow.h"
#include "match/BaseModelLayer.h"
#include "match/HeroRank.h"
#include "match/MatchGlobals.h"
#include "match/NewGameOrContine.h"
#include "match/PlayGobangScene.h"
#include "match/PuzzleHooks.h"
#include "match/SaveFileManager.h"
#include "match/SelLevelLayer.h"
#include "match/SetUpLayer.h"
#include "text/GameText.h"

using namespace engine;

namespace {
constexpr const char* kOnlineName = "btn_online";
// The puzzle collection screens inside the set-up dialog, closed first.
constexpr const char* kCollectionNames[] = {"killalllaw", "roadChess", "famousechess"};
constexpr const char* kRulesName = "killalllaw";
constexpr const char* kRulePageName = "RuleLayer";
}  // namespace

RefPtr<FivaraGobang> FivaraGobang::create() {
    auto layer = makeRef<FivaraGobang>();
    layer->init();
    return layer;
}

FivaraGobang::FivaraGobang() : LayerColor({0, 0, 0, 0}) {}

bool FivaraGobang::init() {
    setName(kName);
    // The hall requests of online play join here once they exist.
    initUI();
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event* event) { onKeyReleased(code, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          this);
    g_fallModel = UserDefault::getInstance()->getIntegerForKey("fivara_type", 0);
    return true;
}

void FivaraGobang::initUI() {
    root_ = ui::GUIReader::getInstance()->widgetFromJsonFile(kLayout);
    addChild(root_);
    addScreenBackground(this, "startui/bk.jpg");
    if (auto* online = ui::Helper::seekWidgetByName(root_, kOnlineName)) online->setTag(kOnline);
    for (int tag : {kRules, kRecords, kBack, kComputer, kTwoPlayers, kPuzzles, kOnline}) {
        if (auto* button = ui::Helper::seekWidgetByTag(root_, tag)) {
            button->addTouchEventListener(
                [this](Ref* s, ui::TouchEventType t) { touchButton(s, t); });
        }
    }
    scheduleOnce([this](float dt) { autoEnter(dt); }, kAutoEnterDelay, "autoEnter");
}

Node* FivaraGobang::hubParent() const {
    return getParent() ? getParent() : const_cast<FivaraGobang*>(this);
}

void FivaraGobang::touchButton(Ref* sender, ui::TouchEventType type) {
    if (!isButtonRelease(type)) return;
    switch (static_cast<Node*>(sender)->getTag()) {
        case kRules:
            openRulesCatalogue(hubParent());
            break;
        case kRecords:
            hubParent()->addChild(HeroRank::create(HeroRank::kLayout, this), HeroRank::kDepth,
                                  HeroRank::kDialogTag);
            break;
        case kBack:
            Director::getInstance()->replaceScene(CStartScene::create());
            break;
        case kComputer:
            g_nPlayModel = 0;
            openLevelChoice();
            clickPlayModeBtn();
            break;
        case kTwoPlayers:
            g_nPlayModel = 1;
            clickPlayModeBtn();
            break;
        case kPuzzles:
            g_nPlayModel = 2;
            openSetUp();
            break;
        case kOnline:
            if (PUB_QynCheckNetRight()) startOnline();
            break;
        default:
            break;
    }
}

void FivaraGobang::clickPlayModeBtn() {
    SaveFileManager* saves = SaveFileManager::getInstance();
    const bool saved = saves->isFileExist(saves->getDataFileSrc(""));
    if (saved && saves->isOperator()) {
        if (g_nPlayModel == 0) {
            hubParent()->addChild(NewGameOrContine::create(NewGameOrContine::kLayout, this),
                                  getLocalZOrder() + 1, NewGameOrContine::kName);
        } else {
            gameNewOrLast(this);
        }
        return;
    }
    // An unchanged save resumes without asking; against the computer the
    // level choice, already open, starts the match.
    if (saved) g_bNewGame = false;
    newPlayGame(g_nPlayModel, "");
}

SelLevelLayer* FivaraGobang::openLevelChoice() {
    auto dialog = SelLevelLayer::create(SelLevelLayer::kLayout, this);
    hubParent()->addChild(dialog, getLocalZOrder() + 1, SelLevelLayer::kName);
    return dialog.get();
}

SetUpLayer* FivaraGobang::openSetUp() {
    auto dialog = SetUpLayer::create(SetUpLayer::kLayout, this);
    hubParent()->addChild(dialog, getLocalZOrder() + 1, SetUpLayer::kDialogTag);
    return dialog.get();
}

void FivaraGobang::autoEnter(float) {
    if (PUB_GetGlobelIntent().empty()) return;
    if (PUB_QynCheckNetRight()) {
        startOnline();
    } else {
        dropLaunchIntent();  // it cannot be followed; the next hub must not try again
    }
}

void FivaraGobang::dropLaunchIntent() {
    // The lobby takes a followed intent once logged in; one that led nowhere
    // is dropped here, so the start screen and every later hub leave it be.
    PUB_SetGlobelIntent("");
}

void FivaraGobang::startOnline() {
    // The loading overlay, this game chosen, the connect; its answer leads
    // on to the login screen or the lobby, or back here with the network
    // message (a launch intent that cannot be followed is dropped then).
    lobby::startOnlineFromHub(hubParent());
}

bool FivaraGobang::closeTopDialog() {
    Node* parent = hubParent();
    if (Node* levels = parent->getChildByName(SelLevelLayer::kName)) {
        levels->removeFromParent();
        return true;
    }
    if (Node* setUp = parent->getChildByTag(SetUpLayer::kDialogTag)) {
        for (const char* name : kCollectionNames) {
            if (Node* collection = setUp->getChildByName(name)) {
                collection->removeFromParent();
                return true;
            }
        }
        setUp->removeFromParent();
        return true;
    }
    for (Node* dialog : {parent->getChildByTag(HeroRank::kDialogTag),
                         parent->getChildByName(kMessageDialogName)}) {
        if (dialog) {
            dialog->removeFromParent();
            return true;
        }
    }
    if (Node* rules = parent->getChildByName(kRulesName)) {
        Node* page = parent->getChildByName(kRulePageName);
        if (!page) page = rules->getChildByName(kRulePageName);
        (page ? page : rules)->removeFromParent();
        return true;
    }
    return false;
}

void FivaraGobang::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::Back && code != KeyCode::Backspace) return;
    if (closeTopDialog()) return;
    // The friend-system listener is detached here too once friends exist.
    lobby::leaveOnlineFromHub();
    Director::getInstance()->replaceScene(CStartScene::create());
}
