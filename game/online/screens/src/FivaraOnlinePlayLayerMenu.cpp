// The table's menu (leave, take back, draw, give up, settings), the
// requests it makes and the server's answers to them, the hint line, and
// leaving the table.
#include <algorithm>

#include "engine/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "lobby/FivaraSettingLayer.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/SaveUserInfoModule.h"
#include "online/FivaraOnlineGameOverLayer.h"
#include "online/FivaraOnlinePlayScene.h"
#include "online/GameCreator.h"
#include "text/GameText.h"
#include "text/LanguageCode.h"

using namespace engine;

namespace FivaraOnline {

namespace {
constexpr const char* kPictures = "fivaraOnline_playLayer/";
// An animated hint starts this far below its resting place and climbs back to it while it fades
// in.
constexpr float kHintRise = 10.0f;
constexpr float kHintInSeconds = 0.5f;
constexpr float kHintOutSeconds = 1.0f;
constexpr float kWaitingHintSize = 26.0f;
constexpr float kHintSize = 40.0f;

// A menu button with its own picture, or its greyed one while it may not be used.
void showButton(ui::Widget* root, const char* name, bool enabled) {
    auto* button = ui::Helper::seekWidgetByName<ui::Button>(root, name);
    if (!button) return;
    // The picture names come from the widget name: btn_giveUp uses btn_giveUp.png when enabled and
    // btn_giveUp1.png when greyed, so renaming a widget also means renaming its pictures.
    const std::string normal = std::string(kPictures) + name + ".png";
    const std::string greyed = std::string(kPictures) + name + "1.png";
    button->loadTextureNormal(enabled ? normal : greyed);
    button->loadTextureDisabled(greyed);
    button->setEnabled(enabled);
}

// A counter shows its number from 1 up and is hidden, badge and all, at 0.
void showCounter(ui::Widget* root, const char* name, const char* badge, int left) {
    lobby::setText(root, name, std::to_string(left));
    lobby::setShown(root, name, left >= 1);
    lobby::setShown(root, badge, left >= 1);
}
}  // namespace

void FivaraOnlinePlayLayer::initMenu() {
    lobby::setShown(root_, "dl_menu", false);
    lobby::onRelease(root_, "btn_menu", [this] { isMenuOpen() ? closeMenu() : openMenu(); });
    lobby::onRelease(root_, "btn_pullBack",
                     [this] { requestFromMenu(FivaraOnlineJumpBoxLayer::kRequestPullBack); });
    lobby::onRelease(root_, "btn_requestDraw",
                     [this] { requestFromMenu(FivaraOnlineJumpBoxLayer::kRequestDraw); });
    lobby::onRelease(root_, "btn_giveUp",
                     [this] { requestFromMenu(FivaraOnlineJumpBoxLayer::kGiveUp); });
    lobby::onRelease(root_, "btn_setting", [this] { openSetting(); });
    // Runs last so the buttons and counters are drawn from fresh values and not from whatever the
    // layout file holds.
    resetRequests();
}

// The looks are worked out again just before the menu shows, because noteRounds() changes the
// permissions without redrawing the buttons.
void FivaraOnlinePlayLayer::openMenu() {
    setMenuBtnStation();
    lobby::setShown(root_, "dl_menu", true);
}

void FivaraOnlinePlayLayer::closeMenu() {
    lobby::setShown(root_, "dl_menu", false);
}

bool FivaraOnlinePlayLayer::isMenuOpen() const {
    Node* menu = ui::Helper::seekWidgetByName(root_, "dl_menu");
    return menu && menu->isVisibleOnScreen();
}

// Gives both requests their full count but keeps them locked; noteRounds() unlocks them once the
// round count rises.
void FivaraOnlinePlayLayer::resetRequests() {
    pullBackLeft_ = drawLeft_ = kRequestsPerGame;
    pullBackAllowed_ = drawAllowed_ = false;
    setMenuBtnStation();
}

void FivaraOnlinePlayLayer::noteRounds() {
    const int rounds = roundsOf(board_);
    // Only a new highest round unlocks the requests. With 3 stones the count is 2; a fourth stone
    // leaves it at 2, and a fifth makes it 3 and unlocks. Taking a stone back and playing it again
    // does not reach a new high, so it gives no extra request.
    if (rounds <= roundsSeen_) return;
    roundsSeen_ = rounds;
    pullBackAllowed_ = drawAllowed_ = true;
}

// Undo is asked for while the opponent is to move, that is, after the user's own stone, and unlike
// a draw it has no minimum round.
bool FivaraOnlinePlayLayer::canRequestPullBack() const {
    return pullBackLeft_ >= 1 && state_ == kOtherTurn && pullBackAllowed_;
}

// A draw can be asked for only on the user's own turn, once kRequestFromRound is reached.
bool FivaraOnlinePlayLayer::canRequestDraw() const {
    return drawLeft_ >= 1 && state_ == kMyTurn && roundsOf(board_) >= kRequestFromRound &&
           drawAllowed_;
}

// Giving up has no counter and no once-a-round lock, so it stays open in either player's turn from
// kRequestFromRound on.
bool FivaraOnlinePlayLayer::canGiveUp() const {
    return (state_ == kMyTurn || state_ == kOtherTurn) && roundsOf(board_) >= kRequestFromRound;
}

void FivaraOnlinePlayLayer::setMenuBtnStation() {
    if (!root_) return;
    const bool pullBack = canRequestPullBack();
    showButton(root_, "btn_pullBack", pullBack);
    // The badge's picture follows whether undo is possible now, while showCounter() below hides it
    // by the count alone. With one request left in the user's own turn, the badge is visible but
    // greyed.
    if (auto* badge = ui::Helper::seekWidgetByName<ui::ImageView>(root_, "img_pullbackBg"))
        badge->loadTexture(std::string(kPictures) +
                           (pullBack ? "img_pullbackBg.png" : "img_pullbackBg_an.png"));
    showButton(root_, "btn_requestDraw", canRequestDraw());
    showButton(root_, "btn_giveUp", canGiveUp());
    showCounter(root_, "txt_pullBackTimes", "img_pullbackBg", pullBackLeft_);
    showCounter(root_, "txt_requestDrawTimes", "img_requestDrawBg", drawLeft_);
}

void FivaraOnlinePlayLayer::requestFromMenu(int type) {
    closeMenu();
    // The same rules as the buttons' looks: the table may have moved on
    // since the menu was drawn, and again before the dialog is confirmed.
    std::function<bool()> allowed;
    switch (type) {
        case FivaraOnlineJumpBoxLayer::kRequestPullBack:
            allowed = [this] { return canRequestPullBack(); };
            break;
        case FivaraOnlineJumpBoxLayer::kRequestDraw:
            allowed = [this] { return canRequestDraw(); };
            break;
        // Giving up lands here, and so would any type added without a case of its own.
        default:
            allowed = [this] { return canGiveUp(); };
            break;
    }
    // The state changed under the open menu: redraw the buttons and open no dialog.
    if (!allowed()) {
        setMenuBtnStation();
        return;
    }
    // The dialog takes over the same test to run again later. The test captures this layer, so the
    // layer has to be alive whenever the dialog runs it.
    if (FivaraOnlineJumpBoxLayer* dialog = openJumpBox(type))
        dialog->setRequestCheck(std::move(allowed));
}

void FivaraOnlinePlayLayer::openSetting() {
    closeMenu();
    Node* parent = lobby::overlayParentOf(this);
    // Drops a panel that is still there, so that pressing the button again does not stack a second
    // one under the same name.
    parent->removeChildByName(FivaraSettingLayer::kName);
    auto panel = FivaraSettingLayer::create(FivaraSettingLayer::kFromGame);
    parent->addChild(panel, FivaraOnlineJumpBoxLayer::kZOrder, FivaraSettingLayer::kName);
}

// Dialogs -------------------------------------------------------------------

FivaraOnlineJumpBoxLayer* FivaraOnlinePlayLayer::openJumpBox(int type) {
    // One dialog at a time: getJumpBox() finds it by name, so an older one has to go before the
    // new one is added.
    closeJumpBox();
    auto dialog = FivaraOnlineJumpBoxLayer::create(type, logic_.get());
    if (!dialog) return nullptr;
    // These two types are the ones given a way to leave the table; the others get no leave
    // callback here.
    if (type == FivaraOnlineJumpBoxLayer::kLackPoint || type == FivaraOnlineJumpBoxLayer::kReturn)
        dialog->setLeaveCallback([this] { leaveTable(); });
    lobby::overlayParentOf(this)->addChild(dialog, FivaraOnlineJumpBoxLayer::kZOrder,
                                           FivaraOnlineJumpBoxLayer::kName);
    // The local reference ends here, and the parent's hold on its child keeps the returned pointer
    // valid. Callers should use it at once and not store it.
    return dialog.get();
}

FivaraOnlineJumpBoxLayer* FivaraOnlinePlayLayer::getJumpBox() const {
    // A layer not yet attached to a parent searches its own children instead.
    Node* parent = getParent() ? getParent() : const_cast<FivaraOnlinePlayLayer*>(this);
    return dynamic_cast<FivaraOnlineJumpBoxLayer*>(
        parent->getChildByName(FivaraOnlineJumpBoxLayer::kName));
}

// The name is looked up again after each close, so the loop ends only because close() takes the
// dialog off its parent; a close that waited for an animation would hang here.
void FivaraOnlinePlayLayer::closeJumpBox() {
    while (FivaraOnlineJumpBoxLayer* dialog = getJumpBox()) dialog->close();
}

// True while something lies over the board: the menu, a dialog, the settings, the result screen or
// the panel tagged kTopPanelTag.
bool FivaraOnlinePlayLayer::isTouchTaken() const {
    if (isMenuOpen() || getJumpBox()) return true;
    const Node* parent = getParent() ? getParent() : this;
    return parent->getChildByName(FivaraSettingLayer::kName) ||
           parent->getChildByName(FivaraOnlineGameOverLayer::kName) ||
           parent->getChildByTag(kTopPanelTag);
}

// Requests and their answers --------------------------------------------------

void FivaraOnlinePlayLayer::dealPlayerRequestPullBack(RequestPullBack* request) {
    if (request->seat == mySeat_) {
        // The server took the user's request: one fewer, and none again this round.
        closeJumpBox();
        // Stays locked until noteRounds() sees a higher round, even if the opponent refuses.
        pullBackAllowed_ = false;
        pullBackLeft_ = std::max(0, pullBackLeft_ - 1);
        setMenuBtnStation();
        showHint(getStrByLanguage(IDX_LN_Wait_Confirm_You_Undo, 0));
    } else if (request->seat == otherSeat_) {
        // The opponent is asking: the menu makes way for the dialog in which the user answers. A
        // seat that matches neither player is ignored.
        closeMenu();
        openJumpBox(FivaraOnlineJumpBoxLayer::kReplyPullBack);
    }
}

// Works like the undo request and uses the same message type, but spends the draw's own counter
// and lock.
void FivaraOnlinePlayLayer::dealPlayerRequestDraw(RequestPullBack* request) {
    if (request->seat == mySeat_) {
        closeJumpBox();
        drawAllowed_ = false;
        drawLeft_ = std::max(0, drawLeft_ - 1);
        setMenuBtnStation();
        showHint(getStrByLanguage(IDX_LN_Wait_Confirm_You_Draw, 0));
    } else if (request->seat == otherSeat_) {
        closeMenu();
        openJumpBox(FivaraOnlineJumpBoxLayer::kReplyDraw);
    }
}

// The seat here is the one that answered, not the one that asked. An agreed undo therefore changes
// the board in both branches, while the hint appears only when the opponent answered.
void FivaraOnlinePlayLayer::dealPlayerRequestPullBackResult(RequestPullBackResult* result) {
    if (result->seat == mySeat_) {
        // The user's own answer (or the server's refusal in the user's name).
        closeJumpBox();
        if (result->agreed) takeBack(*result);
    } else if (result->seat == otherSeat_) {
        showHint(getStrByLanguage(result->agreed ? IDX_LN_Agree_Your_Undo_Request
                                                 : IDX_LN_Refuse_Your_Undo_Request,
                                  0),
                 true);
        if (result->agreed) takeBack(*result);
    }
    setMenuBtnStation();
}

// An agreed draw changes neither the board nor the state here; it only closes the user's dialog or
// shows the opponent's answer.
void FivaraOnlinePlayLayer::dealPlayerRequestDrawResult(RequestPullBackResult* result) {
    if (result->seat == mySeat_) {
        closeJumpBox();
    } else if (result->seat == otherSeat_) {
        showHint(getStrByLanguage(result->agreed ? IDX_LN_Agree_Your_Draw_Request
                                                 : IDX_LN_Refuse_Your_Draw_Request,
                                  0),
                 true);
    }
    setMenuBtnStation();
}

void FivaraOnlinePlayLayer::takeBack(const RequestPullBackResult& result) {
    const int x = result.x;
    const int y = result.y;
    // Coordinates off the board skip the removal, which would otherwise index outside both arrays;
    // the mark and the aim are still updated.
    if (x >= 0 && y >= 0 && x < kBoardLines && y < kBoardLines) {
        board_[x][y] = 0;
        // The stone leaves the scene before its entry is cleared, since afterwards nothing here
        // could find it to remove it.
        if (stones_[x][y]) stones_[x][y]->removeFromParent();
        stones_[x][y] = nullptr;
    }
    moveMark(result.previousX, result.previousY);
    clearAim();
    // The next turn (0x4021) comes from the server.
}

// The hint line ----------------------------------------------------------------

void FivaraOnlinePlayLayer::showHint(const std::string& text, bool animated) {
    auto* hint = ui::Helper::seekWidgetByName<ui::Text>(root_, "text_HintMessage");
    if (!hint) return;
    // The resting place is read once, before any animation. Read later, it could catch the hint
    // halfway up, and each interrupted hint would shift the line a little lower.
    if (!hintPlaced_) {
        hintPlace_ = hint->getPosition();
        hintPlaced_ = true;
    }
    hint->stopAllActions();
    hint->setPosition(hintPlace_);
    hint->setString(text);
    // A finished animation leaves the hint fully transparent, so a plain text after it would not
    // be seen without this.
    hint->setOpacity(255);
    if (getLanguageCode() == kLanguageJapanese) {
        const bool waiting = text == getStrByLanguage(IDX_LN_Wait_Confirm_You_Undo, 0) ||
                             text == getStrByLanguage(IDX_LN_Wait_Confirm_You_Draw, 0);
        // Set in both cases, or a normal hint after a waiting one would keep the smaller size.
        hint->setFontSize(waiting ? kWaitingHintSize : kHintSize);
    }
    // A plain hint stays until the next call replaces it, and an empty text clears the line.
    if (!animated || text.empty()) return;
    hint->setPosition({hintPlace_.x, hintPlace_.y - kHintRise});
    hint->setOpacity(0);
    // With a resting height of 100 the hint goes from 90 to 100 in half a second while fading in,
    // then fades out over one second.
    hint->runAction(
        Sequence::create({Spawn::create({FadeIn::create(kHintInSeconds),
                                         MoveBy::create(kHintInSeconds, {0, kHintRise})}),
                          FadeOut::create(kHintOutSeconds)})
            .get());
}

// Leaving ------------------------------------------------------------------------

void FivaraOnlinePlayLayer::dealReturn() {
    // The back key while a dialog is open answers the dialog, not the table.
    if (FivaraOnlineJumpBoxLayer* dialog = getJumpBox()) {
        dialog->cancel();
        return;
    }
    closeMenu();
    if (state_ == kSeated || state_ == kMyTurn || state_ == kOtherTurn) {
        // Mid-game the leave counts as an escape and costs double.
        openJumpBox(FivaraOnlineJumpBoxLayer::kReturn);
        return;
    }
    // In the remaining states, such as waiting for an opponent or after the game is over, the user
    // leaves without being asked.
    leaveTable();
}

void FivaraOnlinePlayLayer::leaveTable() {
    // Entering the lobby may release this layer while the function is still running; the extra
    // reference keeps it alive until the end.
    RefPtr<FivaraOnlinePlayLayer> keep(this);
    logic_->sendUserUp();
    // Detached after the leave message is sent and before the scene changes, so that later answers
    // are not delivered to a table that is going away.
    logic_->setPlaySceneCallBack(nullptr);
    SaveUserInfoModule::getInstance()->clearPlayer();
    GameCreator::getInstance()->enterLobby();
}

}  // namespace FivaraOnline
