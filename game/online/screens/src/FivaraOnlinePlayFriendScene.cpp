/*
 * Adapts the general online table to two people who meet by room code: a panel with the code and
 * the ready buttons takes the place of the start button. A ready press just sends the wish to the
 * server; the buttons and marks change when dealUserPrepare reports it back. ready_ and
 * opponentReady_ hold what was last reported, and showRoomInfo draws the panel again from them.
 * The panel hides when a game starts or is resumed and returns through afterGame. Most overrides
 * wrap the base layer's handler, so whether their own steps run before or after it matters.
 */
#include "online/FivaraOnlinePlayFriendScene.h"

#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/Helper.h"
#include "lobby/FriendShare.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "online/FivaraOnlineGameOverLayer.h"
#include "text/TextTables.h"

using namespace engine;

namespace FivaraOnline {

namespace {
// Without a login reply this is false for every id, so each player then counts as the opponent.
bool isMe(uint32_t userId) {
    const protocol::user_back* me = SaveUserInfoModule::getInstance()->getUserLogonResult();
    return me && me->userId == userId;
}
}  // namespace

// The scene ------------------------------------------------------------------

RefPtr<FivaraOnlinePlayFriendScene> FivaraOnlinePlayFriendScene::create() {
    auto scene = makeRef<FivaraOnlinePlayFriendScene>();
    scene->init();
    return scene;
}

bool FivaraOnlinePlayFriendScene::init() {
    return initWithTable(kName, FivaraOnlinePlayFriendLayer::create());
}

// The layer ------------------------------------------------------------------

RefPtr<FivaraOnlinePlayFriendLayer> FivaraOnlinePlayFriendLayer::create() {
    auto layer = makeRef<FivaraOnlinePlayFriendLayer>();
    layer->init();
    return layer;
}

bool FivaraOnlinePlayFriendLayer::init() {
    FivaraOnlinePlayLayer::init();
    // This replaces the name the base init has just set, so it has to come after that call.
    setName(kName);
    // Nobody is seated until the table says so; players of an earlier table
    // must not count as the opponent here.
    SaveUserInfoModule::getInstance()->clearPlayer();
    initToast();  // the share words are a friend text
    ui::Widget* root = lobby::addLayout(this, kPanelLayout);
    panel_ = ui::Helper::seekWidgetByName(root, kPanelName);
    // Without a panel of that name the whole layout stands in, and is then shown and hidden as the
    // panel.
    if (!panel_) panel_ = root;
    lobby::onRelease(panel_, "btn_copy", [this] { copyRoomCode(); });
    lobby::onRelease(panel_, "btn_share", [this] { shareRoom(); });
    // Neither ready button touches ready_ here; dealUserPrepare does when the server's report
    // arrives, so the screen can't run ahead of the server.
    lobby::onRelease(panel_, "btn_prepare", [this] { getLogic()->sendPrepared(true); });
    lobby::onRelease(panel_, "btn_cancelPrepare", [this] { getLogic()->sendPrepared(false); });
    showOwnReady(false);
    showOpponentReady(false);
    return true;
}

void FivaraOnlinePlayFriendLayer::onEnter() {
    FivaraOnlinePlayLayer::onEnter();
    attachFriendSystem();
    // This must follow the base onEnter, whose resetTable shows btn_start again; showRoomInfo
    // hides it.
    showRoomInfo();
}

void FivaraOnlinePlayFriendLayer::onExit() {
    detachFriendSystem();
    FivaraOnlinePlayLayer::onExit();
}

FivaraOnlinePlayFriendLayer::~FivaraOnlinePlayFriendLayer() {
    // Covers a layer destroyed while still registered, which would leave the friend system holding
    // a dead pointer.
    detachFriendSystem();
}

std::string FivaraOnlinePlayFriendLayer::roomCode() const {
    const protocol::_friend_desk_rsp* room =
        SaveSelectGameModule::getInstance()->getFriendRoomInfo();
    // An empty code stands for no known room; the panel, the clipboard and the share text all take
    // it from here.
    return room ? room->text : "";
}

std::string FivaraOnlinePlayFriendLayer::shareText() const {
    const protocol::user_back* me = SaveUserInfoModule::getInstance()->getUserLogonResult();
    return lobby::getFriendShareInfo(me ? me->nickname : "", roomCode()).text;
}

void FivaraOnlinePlayFriendLayer::copyRoomCode() {
    copyMsgToClipboard(roomCode());
}

void FivaraOnlinePlayFriendLayer::shareRoom() {
    SaveUserInfoModule::getInstance()->setHaoYouStatis(kShareStatistic);
    openInviteList();
}

void FivaraOnlinePlayFriendLayer::showRoomInfo() {
    // Readiness is asked for with the panel; there is no start button here.
    lobby::setShown(getRoot(), "btn_start", false);
    lobby::setText(panel_, "text_roomID", roomCode());
    // Passing the stored flags back through the setters brings the widgets in line with them. The
    // opponent's flag is also cleared here if nobody else is seated.
    showOwnReady(ready_);
    showOpponentReady(opponentReady_ && opponentSeated());
    panel_->setVisible(true);
}

// Flag and widgets change together, so exactly one of the two buttons is offered: btn_prepare when
// not ready, btn_cancelPrepare when ready.
void FivaraOnlinePlayFriendLayer::showOwnReady(bool ready) {
    ready_ = ready;
    lobby::setShown(panel_, "btn_prepare", !ready);
    lobby::setShown(panel_, "btn_cancelPrepare", ready);
    lobby::setShown(panel_, "img_prepared1", ready);
}

void FivaraOnlinePlayFriendLayer::showOpponentReady(bool ready) {
    opponentReady_ = ready;
    lobby::setShown(panel_, "img_prepared0", ready);
}

// Looks for a cached player who is not the user. That is why init empties the cache first: a
// leftover entry would show an opponent at an empty table.
bool FivaraOnlinePlayFriendLayer::opponentSeated() const {
    SaveUserInfoModule* users = SaveUserInfoModule::getInstance();
    for (int i = 0; i < users->getPlayerCount(); ++i)
        if (!isMe(users->getPlayerInfo_1(i)->userId)) return true;
    return false;
}

void FivaraOnlinePlayFriendLayer::setSeatNo(int seat) {
    // Seated is not playing here: the state stays until the game starts.
    const int state = getState();
    // The base call sets the state to kSeated and shows the opponent's slot regardless. Both are
    // corrected afterwards: the saved state goes back, and the slot shows just when someone else
    // is there.
    FivaraOnlinePlayLayer::setSeatNo(seat);
    setState(state);
    lobby::setShown(getRoot(), "dl_opponent", opponentSeated());
}

void FivaraOnlinePlayFriendLayer::dealUserSit(int seat, player_info* player) {
    if (!player) return;
    loadUser(seat, player);
    // The user's own sitting down fills the slot and ends here; the rest concerns the arrival of
    // the other player, which makes the invitation list pointless.
    if (isMe(player->userId)) return;
    lobby::setShown(getRoot(), "dl_opponent", true);
    for (Node* parent : {static_cast<Node*>(this), lobby::overlayParentOf(this)})
        parent->removeChildByName(kInviteListName);
}

void FivaraOnlinePlayFriendLayer::dealUserUp(int userId, int) {
    // The user's own leaving changes nothing on this screen; the lines below empty the opponent's
    // slot for the next guest.
    if (isMe(static_cast<uint32_t>(userId))) return;
    ui::Widget* opponent = playerSlot(kOpponentClock);
    lobby::setText(opponent, "text_name", "");
    lobby::setText(opponent, "text_title", "");
    lobby::setShown(opponent, "img_cut", false);
    lobby::setShown(getRoot(), "dl_opponent", false);
    showOpponentReady(false);
    reskinTable();  // the board skin shown was the one who left
}

void FivaraOnlinePlayFriendLayer::dealUserPrepare(UserPrepare* prepare) {
    if (isMe(prepare->userId))
        showOwnReady(prepare->ready != 0);
    else
        showOpponentReady(prepare->ready != 0);
}

void FivaraOnlinePlayFriendLayer::dealGameStart() {
    panel_->setVisible(false);
    // Readiness is used up by the start, so the panel asks for it afresh after the game.
    showOwnReady(false);
    showOpponentReady(false);
    // setSeatNo held this state back, so it is set here, before the base handler runs.
    setState(kSeated);
    FivaraOnlinePlayLayer::dealGameStart();
}

void FivaraOnlinePlayFriendLayer::dealReComeGetGameInfo(CallReComeGameInfo* info) {
    // Back in a running game: the board, not the panel.
    panel_->setVisible(false);
    FivaraOnlinePlayLayer::dealReComeGetGameInfo(info);
}

// Unlike the base version this never asks for a pairing: the same two stay at the table, and
// playing again means reporting ready. The panel is drawn first, from the flags cleared at the
// game's start.
void FivaraOnlinePlayFriendLayer::afterGame(int action) {
    resetForNextGame();
    showRoomInfo();
    if (action == FivaraOnlineGameOverLayer::kPlayAgain) getLogic()->sendPrepared(true);
}

}  // namespace FivaraOnline
