/*
 * Runs the menu opened during a match: fall mode and hand cut switches, a share page and the way
 * back to the start scene. The switches live in globals, and the refresh methods redraw the
 * buttons and marks from them, so each change is followed by a refresh. The share page is a second
 * layout inside this one, shown in place of the panel and served by its own touch handler. Closing
 * tells the match screen to go on; leaving does not.
 */
#include "match/MenuLayer.h"

#include "ai/AIGlobals.h"
#include "app/CStartScene.h"
#include "board/GameGlobals.h"
#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "match/HelpAndShare.h"
#include "match/MatchGlobals.h"
#include "match/MatchScreenAccess.h"
#include "match/PlayUI.h"
#include "match/SaveFileManager.h"

using namespace engine;

namespace {
enum ShareTag { kSharePicture = 105, kShareApp = 106, kShareBack = 107 };

// A widget that is missing or not a button is skipped, so both helpers can take a lookup result
// unchecked.
void setPicture(ui::Widget* w, const char* file) {
    if (auto* button = dynamic_cast<ui::Button*>(w)) button->loadTextureNormal(file);
}
void setShown(ui::Widget* w, bool shown) {
    if (w) w->setVisible(shown);
}
}  // namespace

RefPtr<MenuLayer> MenuLayer::create(const std::string& layoutFile, Node* owner) {
    return createModelLayer<MenuLayer>(layoutFile, owner);
}

bool MenuLayer::init(ui::Widget* layout) {
    setName(kName);
    const Handler handler = [this](Ref* s, ui::TouchEventType t) { touchPauseBtn(s, t); };
    for (int tag : {kTapMode, kDragMode, kHandCutOff, kHandCutOn, kHome, kClose, kShare})
        connect(tag, handler);
    refreshFallModePictures();
    refreshHandCutPictures();

    sharePage_ = ui::GUIReader::getInstance()->widgetFromJsonFile(kShareLayout);
    sharePage_->setTag(kSharePage);
    sharePage_->setVisible(false);
    layout->addChild(sharePage_);
    const Handler share = [this](Ref* s, ui::TouchEventType t) { touchShareBtn(s, t); };
    // Connected after addChild because these tags belong to the share page, whose widgets join the
    // layout there.
    for (int tag : {kSharePicture, kShareApp, kShareBack}) connect(tag, share);
    return true;
}

void MenuLayer::refreshFallModePictures() {
    // Any value but 0 counts as tap mode. With 0 the drag mark is shown and the tap mark hidden.
    const bool tap = g_fallModel != 0;
    setPicture(widget(kTapMode), tap ? "menu/falldown.png" : "menu/falldown_an.png");
    setPicture(widget(kDragMode), tap ? "menu/move_an.png" : "menu/move.png");
    setShown(widget(kDragMark), !tap);
    setShown(widget(kTapMark), tap);
}

void MenuLayer::refreshHandCutPictures() {
    setPicture(widget(kHandCutOff), g_bHandCut ? "menu/close_an.png" : "menu/close.png");
    setPicture(widget(kHandCutOn), g_bHandCut ? "menu/open.png" : "menu/open_an.png");
    setShown(widget(kHandCutOnMark), g_bHandCut);
    setShown(widget(kHandCutOffMark), !g_bHandCut);
}

// Panel and share page are switched in opposite directions, so one replaces the other.
void MenuLayer::showSharePage(bool shown) {
    setShown(widget(kPanel), !shown);
    sharePage_->setVisible(shown);
}

void MenuLayer::leaveToStartScene() {
    PlayUI* screen = matchScreenOf(getOwner());
    // Play is switched off on both ways out, also while the screen has yet to wait for a running
    // think.
    if (screen) screen->setInPlayUI(false);
    if (screen && isSideToMoveThinking(*screen)) {
        // The think reads the board and writes its side: the screen leaves to
        // the start scene itself once the think is over.
        g_bExitThread = true;
        return;
    }
    // Reached when no think is running or the owner is not a match screen, so nothing has to be
    // waited for.
    Director::getInstance()->replaceScene(CStartScene::create());
}

void MenuLayer::touchPauseBtn(Ref* sender, ui::TouchEventType type) {
    if (!isButtonRelease(type)) return;
    switch (static_cast<Node*>(sender)->getTag()) {
        case kTapMode:
        case kDragMode:
            // Both buttons flip the mode, so pressing the one already in force changes it too. The
            // subtraction works for 0 and 1 alone, the two values this setting may hold.
            g_fallModel = 1 - g_fallModel;
            refreshFallModePictures();
            UserDefault::getInstance()->setIntegerForKey("fivara_type", g_fallModel);
            break;
        case kHandCutOff:
        case kHandCutOn:
            // Flips in the same way, but unlike the fall mode it is not written to UserDefault
            // here.
            g_bHandCut = !g_bHandCut;
            refreshHandCutPictures();
            break;
        case kHome:
            leaveToStartScene();
            break;
        case kClose:
            // The callback is optional and runs in tap mode only.
            if (g_fallModel != 0 && hideCallBack_) hideCallBack_();
            SaveFileManager::getInstance()->saveValueToXML();
            if (PlayUI* screen = matchScreenOf(getOwner())) screen->setInPlayUI(true);
            // Comes last, after the owner and the callback of this layer have been used.
            close();
            break;
        case kShare:
            showSharePage(true);
            break;
        default:
            break;
    }
}

void MenuLayer::touchShareBtn(Ref* sender, ui::TouchEventType type) {
    if (!isButtonRelease(type)) return;
    switch (static_cast<Node*>(sender)->getTag()) {
        case kSharePicture:
            // Passing this layer hides the menu itself while the picture is taken.
            shareMatchScreenshot(this);
            break;
        case kShareApp:
            shareApp(-1);
            break;
        case kShareBack:
            showSharePage(false);
            break;
        default:
            break;
    }
}
