/*
 * Runs the lobby: a scene with one layer that shows the player's data and the rooms and opens
 * panels above them. The layer registers itself as listener of the lobby services and of the
 * friend system, sends requests from button handlers and acts when the on... callbacks bring the
 * answers. An answer meant for a panel looks it up by name under panelParent(), so it is dropped
 * if the panel has been closed. Whichever way the player leaves, the friend system is released
 * before the scene changes. After a lost connection startRelogin() connects and logs in, and the
 * login answer requests the lobby data again.
 */
#include "lobby/FivaraRoomScene.h"

#include <utility>

#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/AccountSwitch.h"
#include "lobby/ClipString.h"
#include "lobby/FivaraFriendRoomLayer.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraLoginFrame.h"
#include "lobby/FivaraLoginScene.h"
#include "lobby/FivaraPlayerInfoLayer.h"
#include "lobby/FivaraSettingLayer.h"
#include "lobby/FivaraStoreLayer.h"
#include "lobby/FriendChatLayer.h"
#include "lobby/FriendInfoLayer.h"
#include "lobby/FriendListLayer.h"
#include "lobby/LobbyPanel.h"
#include "lobby/LoginFlow.h"
#include "lobby/LoginSettings.h"
#include "match/BaseModelLayer.h"
#include "match/CFivaraGobangScene.h"
#include "match/Titles.h"
#include "online/FivaraOnlinePlayScene.h"
#include "online/GameCreator.h"
#include "sound/SoundManager.h"
#include "text/GameText.h"
#include "text/LanguageCode.h"
#include "text/TextTables.h"

using namespace engine;

namespace {
constexpr int kJapanese = 3;
// Seconds between two runs of updateGold(), and of updateImage() once that is scheduled.
constexpr float kPeriod = 1.0f;
constexpr size_t kIntentCodeLength = 6;
constexpr size_t kIntentTailLength = 8;  // the code, its closing quote and one more
}  // namespace

namespace lobby {
std::string displayName(const std::string& nickname) {
    return ClipString(nickname);
}

// The picture is looked for under the user's id, so user 42 has 42.png in the writable directory.
// updateImage() tests the result and falls back to a built-in picture when there is no such file.
std::string avatarFile(uint32_t userId) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->getWritablePath() + std::to_string(userId) + ".png";
    return files->isFileExist(path) ? path : "";
}
}  // namespace lobby

// Both registrations are made before the layer exists, so no button or answer handled by the layer
// can run ahead of them.
RefPtr<FivaraRoomScene> FivaraRoomScene::create() {
    // Leaving a table goes back to a new lobby; a table is only ever reached
    // from a lobby, so the way back is known by then.
    GameCreator::getInstance()->setLobbySceneFactory(
        [] { return RefPtr<engine::Scene>(FivaraRoomScene::create()); });
    FivaraOnline::FivaraOnlinePlayScene::registerTableScene();
    auto scene = makeRef<FivaraRoomScene>();
    scene->init();
    return scene;
}

// The scene keeps no pointer to its layer: onKeyReleased() finds it by the name that the layer's
// own init() gives it.
bool FivaraRoomScene::init() {
    CBaseScene::init();
    setName(kName);
    addChild(FivaraRoomLayer::create());
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event* event) { onKeyReleased(code, event); };
    // The handler captures a raw this, so the listener is registered with the scene itself as its
    // node.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          this);
    return true;
}

// Back and Backspace do the same. If no layer of the expected name and type is found, the key is
// ignored.
void FivaraRoomScene::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::Back && code != KeyCode::Backspace) return;
    if (auto* lobby = dynamic_cast<FivaraRoomLayer*>(getChildByName(FivaraRoomLayer::kName))) {
        lobby->onBackKey();
    }
}

RefPtr<FivaraRoomLayer> FivaraRoomLayer::create() {
    auto layer = makeRef<FivaraRoomLayer>();
    layer->init();
    return layer;
}

// Both services hold a plain pointer to this layer, which must not outlast it. Each is cleared
// only while it still points here, because a newer screen may have registered itself before this
// destructor runs, and its registration has to survive.
FivaraRoomLayer::~FivaraRoomLayer() {
    if (lobby::services().getListener() == this) lobby::services().setListener(nullptr);
    FriendSystemLogic* friends = FriendSystemLogic::getInstance();
    if (friends->getFriendSystemCallBack() == this) friends->setFriendSystemCallBack(nullptr);
}

// The layer is registered with both services before it sends its first request, the friend list in
// attachFriendSystem(), so the answer finds a receiver. The rest of the data waits for onEnter().
bool FivaraRoomLayer::init() {
    setName(kName);
    lobby::services().setListener(this);
    attachFriendSystem();
    initUI();
    return true;
}

// Panels are added to panelParent() and not under root_, and each gets a name there, by which the
// callbacks further down find it again.
void FivaraRoomLayer::initUI() {
    root_ = lobby::addLayout(this, kLayout);
    addScreenBackground(this, "fivaraOnline_roomLayer/img_bg.png");
    for (int i = 0; i < kRoomPanels; ++i) bindRoomPanel(i);
    lobby::onRelease(root_, "btn_return", [this] { leaveForHub(true); });
    lobby::onRelease(root_, "btn_user", [this] {
        panelParent()->addChild(FivaraPlayerInfoLayer::createLayer1(), kPanelZOrder,
                                FivaraPlayerInfoLayer::kName);
    });
    lobby::onRelease(root_, "btn_set", [this] {
        auto panel = FivaraSettingLayer::create(FivaraSettingLayer::kFromLobby);
        panel->setCallbackFunc([this](Ref* s, int action) { layerReturnCallBack(s, action); });
        panelParent()->addChild(panel, kPanelZOrder, FivaraSettingLayer::kName);
    });
    lobby::onRelease(root_, "btn_ok", [this] { lobby::setShown(root_, "dl_tishi", false); });
    lobby::onRelease(root_, "btn_help", [this] {
        panelParent()->addChild(FivaraHelpLayer::create(), 0, FivaraHelpLayer::kName);
    });
    lobby::onRelease(root_, "btn_store", [this] {
        panelParent()->addChild(FivaraStoreLayer::create(), kPanelZOrder, FivaraStoreLayer::kName);
    });
    lobby::onRelease(root_, "btn_friendRoom", [this] { openFriendRoom(); });
    lobby::onRelease(root_, "btn_friend", [this] { openFriendList(); });
    lobby::onRelease(root_, "btn_video", [this] { playVideo(); });
    // What depends on the server starts hidden: showRoomList() brings up the room panels and the
    // friend-room button, updateGold() the mark for friend news. The tip waits for showTip().
    lobby::setShown(root_, "dl_tishi", false);
    lobby::setShown(root_, "btn_friendRoom", false);
    lobby::setShown(root_, "img_newHint", false);
    for (const char* name : kRoomPanelNames) lobby::setShown(root_, name, false);
    setPersonInfo();
    schedule([this](float dt) { updateGold(dt); }, kPeriod, "updateGold");
}

// Makes panel i enter the room that showRoomList() last put into slot i. The slot is read when the
// finger lifts and not while binding, because the slots are still empty at that time and change
// with each room list.
void FivaraRoomLayer::bindRoomPanel(int i) {
    ui::Widget* panel = ui::Helper::seekWidgetByName(root_, kRoomPanelNames[i]);
    if (!panel) return;
    panel->setTag(i);
    panel->setScale(kPanelScale);
    panel->addTouchEventListener([this, i, panel](Ref*, ui::TouchEventType type) {
        switch (type) {
            case ui::TouchEventType::BEGAN:
                // Remembers the panel pressed last, and a release counts only for that one. Press
                // panel 0, then panel 1 with a second finger: the field holds 1, so lifting the
                // first finger just restores panel 0's size, while lifting the second enters the
                // room of panel 1.
                touchedPanel_ = i;
                panel->setScale(1.0f);
                break;
            case ui::TouchEventType::ENDED:
                panel->setScale(kPanelScale);
                if (touchedPanel_ != i || !panelRooms_[i]) break;
                SoundManager::getInstance()->playEffectBtn1();
                // Set ahead of the request, so the current room is already in place when the
                // answer is handled.
                lobby::services().setCurrentRoom(panelRooms_[i]->roomId);
                // The wait is shown only if a request went out. A refusal by requestEnterRoom()
                // itself has already dismissed the load layer and shown its tip; a wait put up
                // after that would have no answer to end it.
                if (requestEnterRoom(panelRooms_[i]->roomId)) {
                    FivaraLoadLayer::show(panelParent(), FivaraLoadLayer::kRequest);
                }
                break;
            case ui::TouchEventType::CANCELED:
                panel->setScale(kPanelScale);
                break;
            default:
                break;
        }
    });
}

// The requests start kDataDelay after the layer enters, and again each time it enters anew.
void FivaraRoomLayer::onEnter() {
    Layer::onEnter();
    scheduleOnce([this](float) { requestLobbyData(); }, kDataDelay, "lobbyData");
}

// Runs on entering and after a reconnect. Of these answers it is the room list's that ends the
// wait, in onHallGetRoomCallback(), whether it succeeded or not; the price, prop and friend
// answers leave the load layer up.
void FivaraRoomLayer::requestLobbyData() {
    lobby::LobbyServices& session = lobby::services();
    session.requestPropPrice();
    session.requestProp();
    session.requestRoomList();
    FriendSystemLogic::getInstance()->requestFriendList();
    FriendSystemLogic::getInstance()->requestApplyList();
    FivaraLoadLayer::show(panelParent(), FivaraLoadLayer::kRequest);
}

// Null for an index out of range and for a slot without a room. The pointer leads into
// panelRooms_, so it must not be kept: the next room list overwrites or resets the slot.
const protocol::room_info* FivaraRoomLayer::roomOfPanel(int i) const {
    return i >= 0 && i < kRoomPanels && panelRooms_[i] ? &*panelRooms_[i] : nullptr;
}

void FivaraRoomLayer::onHallGetRoomCallback(bool ok, const std::string&) {
    FivaraLoadLayer::dismiss(panelParent());
    // Reads the flag and clears it in one step, so one answer uses it up. It was set by
    // onHallReComeEnterRoomCallback(), and it is tested before ok because the return to the
    // running game goes ahead even when the list failed.
    if (std::exchange(returnAfterRoomList_, false)) {
        leaveForGame();
        return;
    }
    if (!ok) return;
    showRoomList();
    // A room code from outside is looked at only after a list has come, and a little later, so the
    // lobby is filled first.
    scheduleOnce([this](float) { checkLaunchIntent(); }, kDataDelay, "launchIntent");
    // requestLobbyData() asks for the props before the rooms. Should they still be on their way,
    // the call changes nothing.
    FivaraStoreLayer::dropUnownedSkin();
}

// Ordinary rooms fill the panels in list order; the first friend room goes to its own button and
// uses no slot. For the list A, friend room F, B, slot 0 gets A, slot 1 gets B, and the slots
// after them are emptied and hidden.
void FivaraRoomLayer::showRoomList() {
    int shown = 0;
    // friendRoom points into this vector and is used after the loop, so the list has to be a local
    // that lives to the end of the method.
    const std::vector<protocol::room_info> rooms = lobby::services().rooms();
    const protocol::room_info* friendRoom = nullptr;
    for (const protocol::room_info& room : rooms) {
        if (room.roomType == protocol::room_info::kFriendRoomType) {
            if (!friendRoom) friendRoom = &room;
            continue;
        }
        // Rooms beyond the last panel are passed over without ending the loop, as the friend room
        // may come after them.
        if (shown == kRoomPanels) continue;
        ui::Widget* panel = ui::Helper::seekWidgetByName(root_, kRoomPanelNames[shown]);
        // The slot is filled even if the layout lacks the panel, which keeps slot numbers and
        // panel numbers in step.
        panelRooms_[shown] = room;
        if (panel) {
            panel->setVisible(true);
            lobby::setText(panel, "text_count", getStrByLanguage(IDX_LN_Person, room.people));
            lobby::setText(panel, "text_integral",
                           room.minPoints == 0
                               ? getStrByLanguage(IDX_LN_Integral_Free, 0)
                               : getStrByLanguage(IDX_LN_Integral_Above, room.minPoints));
        }
        ++shown;
    }
    // A list shorter than the one before must also empty the slots left over, otherwise they would
    // still hold rooms that are no longer offered.
    for (int i = shown; i < kRoomPanels; ++i) {
        panelRooms_[i].reset();
        lobby::setShown(root_, kRoomPanelNames[i], false);
    }
    if (friendRoom) {
        ui::Widget* button = ui::Helper::seekWidgetByName(root_, "btn_friendRoom");
        if (button) {
            button->setVisible(true);
            lobby::setText(button, "text_count",
                           getStrByLanguage(IDX_LN_Person, friendRoom->people));
        }
    }
}

// Returns true only if a request was sent. A refusal found here goes through
// onHallEnterRoomCallback() just like one from the server, so both end in the same tip.
bool FivaraRoomLayer::requestEnterRoom(int32_t roomId) {
    lobby::LobbyServices& session = lobby::services();
    const protocol::user_back* user = session.loginReply();
    std::optional<protocol::room_info> room;
    for (const protocol::room_info& r : session.rooms()) {
        // A copy, so it does not depend on how long the result of rooms() lives. If two entries
        // had the same id, the later one would win.
        if (r.roomId == roomId) room = r;
    }
    if (!room || !user) {
        onHallEnterRoomCallback(false, getStrByLanguage(IDX_LN_Failed_Enter_Room, 0));
        return false;
    }
    // A minimum of 0 means that the room is open to all. With a minimum of 500, a player with 499
    // points is refused and one with 500 gets in.
    if (room->minPoints != 0 && user->points < room->minPoints) {
        onHallEnterRoomCallback(false, getStrByLanguage(IDX_LN_Integral_Not_Enough, 0));
        return false;
    }
    session.sendEnterRoom(roomId);
    return true;
}

// The tip stays until btn_ok hides it.
void FivaraRoomLayer::showTip(const std::string& text) {
    lobby::setShown(root_, "dl_tishi", true);
    lobby::setText(root_, "text_tishiText", text);
}

// Also takes back the callback, so friend answers arriving during the change of scene no longer
// reach this layer. The test leaves a callback set by another screen alone, and calling this more
// than once does no harm to it.
void FivaraRoomLayer::leaveFriendSystem() {
    lobby::services().leaveFriendSystem();
    FriendSystemLogic* friends = FriendSystemLogic::getInstance();
    if (friends->getFriendSystemCallBack() == this) friends->setFriendSystemCallBack(nullptr);
}

// The common end of each way to a table: an ordinary room, a friend room created or joined, and
// the return to a running game.
void FivaraRoomLayer::leaveForGame() {
    leaveFriendSystem();
    lobby::services().enterGame();
}

// The return button passes true and ends the login; the back key passes false and keeps it. The
// cached friend list is cleared either way. The change of scene comes last, since it gives up the
// scene that holds this layer.
void FivaraRoomLayer::leaveForHub(bool logout) {
    if (logout) lobby::services().userLogout();
    leaveFriendSystem();
    SaveFriendSystemMoudle::getInstance()->clearFriendList();
    Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
}

// One press does one thing. With a chat open it ends the typing and scrolls to the newest message,
// and the chat stays; otherwise it closes the friend-room panel; with neither open it leaves the
// lobby.
void FivaraRoomLayer::onBackKey() {
    // An open chat or friend-room panel takes the back key first.
    if (auto* chat =
            dynamic_cast<FriendChatLayer*>(panelParent()->getChildByName(FriendChatLayer::kName))) {
        chat->lowerList();
        return;
    }
    if (Node* panel = panelParent()->getChildByName(FivaraFriendRoomLayer::kName)) {
        panel->removeFromParent();
        return;
    }
    leaveForHub(false);
}

// Takes the server's answer as well as the refusals from requestEnterRoom(). The text is shown as
// it comes, so it must already be in the player's language.
void FivaraRoomLayer::onHallEnterRoomCallback(bool ok, const std::string& text) {
    FivaraLoadLayer::dismiss(panelParent());
    if (ok) {
        leaveForGame();
    } else {
        showTip(text);
    }
}

void FivaraRoomLayer::onHallReComeEnterRoomCallback(bool ok, const std::string&) {
    if (!ok) return;
    // The table opens on the running game, rebuilt from the server's state.
    GameCreator::getInstance()->setReturnToTable(true);
    // The table is entered only with a room list at hand. Without one the return is put off: the
    // flag makes onHallGetRoomCallback() finish it.
    if (lobby::services().rooms().empty()) {
        // Set before the request goes out, so that even an immediate answer finds it.
        returnAfterRoomList_ = true;
        lobby::services().requestRoomList();
        return;
    }
    leaveForGame();
}

// A failure concerns only the panel that asked; if it has been closed, nothing is shown.
void FivaraRoomLayer::onHallCreateFriendRoomCallBack(bool ok, const std::string&) {
    if (ok) {
        leaveForGame();
        return;
    }
    if (auto* panel = dynamic_cast<FivaraFriendRoomLayer*>(
            panelParent()->getChildByName(FivaraFriendRoomLayer::kName)))
        panel->createRoomFailed();
}

void FivaraRoomLayer::onHallEnterFriendRoomCallBack(bool ok, char reason) {
    FivaraLoadLayer::dismiss(panelParent());
    if (ok) {
        leaveForGame();
        return;
    }
    // A join can also start from an invitation or from the launch intent, with no friend-room
    // panel open. The refusal is then shown as a toast, provided the reason is 1 for a full room
    // or 2 for a missing one; the numbers are compared as values, not as the digits '1' and '2'.
    if (auto* panel = dynamic_cast<FivaraFriendRoomLayer*>(
            panelParent()->getChildByName(FivaraFriendRoomLayer::kName))) {
        panel->enterRoomFailed();
        return;
    }
    initToast();
    if (reason == 1) tavrin::common::showToast(LN_Room_Full);
    if (reason == 2) tavrin::common::showToast(LN_Room_Not_Exist);
}

void FivaraRoomLayer::onStoreCallback(bool ok, const std::string&) {
    if (auto* store = dynamic_cast<FivaraStoreLayer*>(
            panelParent()->getChildByName(FivaraStoreLayer::kName))) {
        store->setBuyResult(ok);
    }
}

void FivaraRoomLayer::onHallGetGamesInfoCallBack(bool ok, const std::string&) {
    if (auto* info = dynamic_cast<FivaraPlayerInfoLayer*>(
            panelParent()->getChildByName(FivaraPlayerInfoLayer::kName))) {
        info->getGamesInfo(ok);
    }
}

void FivaraRoomLayer::onHallChangeNickNameCallBack(bool ok, const std::string&) {
    if (auto* info = dynamic_cast<FivaraPlayerInfoLayer*>(
            panelParent()->getChildByName(FivaraPlayerInfoLayer::kName))) {
        info->changeNickNameResult(ok);
    }
    // The lobby behind the panel shows the name too, so it is renewed even if the panel is gone.
    if (ok) setPersonInfo();
}

void FivaraRoomLayer::checkLaunchIntent() {
    const std::string intent = PUB_GetGlobelIntent();
    if (intent.empty()) return;
    const size_t at = intent.find(kIntentMarker);
    // A marker at the very start of the text does not count; something has to stand before it.
    if (at != std::string::npos && at >= 1) {
        const std::string tail = intent.substr(at + std::string(kIntentMarker).size());
        // Demands two characters beyond the code. The tail 123456"} has 8 characters and gives the
        // code 123456; 123456" has 7 and is ignored.
        if (tail.size() >= kIntentTailLength) {
            lobby::services().requestEnterFriendRoom(tail.substr(0, kIntentCodeLength));
        }
    }
    // The intent is overwritten whether or not it held a code, so the next room list does not join
    // the same room again.
    PUB_SetGlobelIntent("");
}

void FivaraRoomLayer::onHallCallUserReLoginCallback(bool ok, const std::string&) {
    if (!ok) return;
    FivaraLoadLayer::dismiss(panelParent());
    // With the login frame already open the choice is the player's, and no second attempt is
    // started behind it.
    if (!FivaraLoginFrame::isShowing()) startRelogin();
}

// The wait is shown only if some login type was stored. Its handler leads back to
// layerReturnCallBack(), so the player can act while the connection is being made.
void FivaraRoomLayer::startRelogin() {
    if (getStoredLoginType() != kLoginNever) {
        FivaraLoadLayer::show(panelParent(), FivaraLoadLayer::kRequest,
                              [this](Ref* s, int action) { layerReturnCallBack(s, action); });
    }
    // Another screen may have become the listener meanwhile. The result of connect() must come
    // here, so the layer registers again first.
    lobby::services().setListener(this);
    lobby::services().connect();
}

// The second step of a relogin: a failure offers the choices handled in layerReturnCallBack(), a
// success goes on to the login, whose answer arrives in onHallLoginCallback().
void FivaraRoomLayer::onConnectSeverCallBack(bool connected) {
    if (!connected) {
        lobby::connectFailed(panelParent(),
                             [this](Ref* s, int action) { layerReturnCallBack(s, action); });
        return;
    }
    lobby::loginAfterConnect();
}

void FivaraRoomLayer::onHallLoginCallback(bool, const std::string&) {
    // Back in after a reconnect, or not: either way the lobby asks afresh.
    requestLobbyData();
}

// The one handler for choices made in the load layer, the login frame, the settings panel and
// after a failed connect. Actions it does not know are ignored.
void FivaraRoomLayer::layerReturnCallBack(Ref*, int action) {
    switch (action) {
        case lobby::kReconnectNow:
            startRelogin();
            break;
        // Logs out and lets go of the friends as leaveForHub(true) does, but also clears the
        // stored account data and ends at the login scene.
        case lobby::kSwitchAccount:
            lobby::services().userLogout();
            leaveFriendSystem();
            SaveFriendSystemMoudle::getInstance()->clearFriendList();
            clearOnlineAccountData();
            Director::getInstance()->replaceScene(FivaraLoginScene::create());
            break;
        // The frame gets this same handler, so a choice made there comes back through this switch.
        case lobby::kShowReconnectDialog:
            FivaraLoginFrame::open([this](Ref* s, int a) { layerReturnCallBack(s, a); });
            break;
        default:
            break;
    }
}

void FivaraRoomLayer::playVideo() {
    // The video can outlast the lobby. The reference keeps the layer's memory valid until the
    // result comes, and isRunning() then tells whether it is still on screen; if not, no reward is
    // requested.
    RefPtr<FivaraRoomLayer> self(this);
    TavrinAd::playVideo([self](int result) {
        if (result != 0 || !self->isRunning()) return;
        lobby::LobbyServices& session = lobby::services();
        const protocol::user_back* user = session.loginReply();
        if (!user) return;
        protocol::CurrencyChangeRequest reward;
        reward.gameId = session.currentGame();
        reward.userId = user->userId;
        reward.goldChange = 1;
        reward.reason = protocol::CurrencyChangeRequest::kVideoReward;
        session.changeCurrency(reward);
        // Appears as soon as the request is sent. The gold on screen follows later, when
        // updateGold() learns of the change.
        tavrin::common::showToast(kVideoReward);
    });
}

// Does nothing before there is a login reply, and may be called again whenever the data changes.
void FivaraRoomLayer::setPersonInfo() {
    const protocol::user_back* user = lobby::services().loginReply();
    if (!user) return;
    const int points = static_cast<int>(user->points);
    lobby::setText(root_, "text_name", lobby::displayName(user->nickname));
    lobby::setText(root_, "text_title", getChenghao(points));
    lobby::setText(root_, "text_integral", getStrByLanguage(IDX_LN_Integral_Percent, points));
    if (auto* line = ui::Helper::seekWidgetByName<ui::Text>(root_, "text_integral")) {
        // In Japanese the line switches to size 26 from 1000 points on; 999 does not trigger it.
        if (getLanguageCode() == kJapanese && points >= 1000) line->setFontSize(26);
    }
    lobby::setText(root_, "text_gold", std::to_string(user->gold));
    updateImage(0);
    // Called many times, but the picture timer must be scheduled once, on the first call that has
    // a user.
    if (!infoShown_) {
        infoShown_ = true;
        schedule([this](float dt) { updateImage(dt); }, kPeriod, "updateImage");
    }
}

// Repeated each second, so a picture saved under the user's id after the lobby opened replaces the
// built-in one without any further signal.
void FivaraRoomLayer::updateImage(float) {
    const protocol::user_back* user = lobby::services().loginReply();
    auto* avatar = ui::Helper::seekWidgetByName<ui::Button>(root_, "btn_user");
    if (!user || !avatar) return;
    const std::string file = lobby::avatarFile(user->userId);
    if (!file.empty()) {
        avatar->loadTextureNormal(file);
    } else {
        avatar->loadTextureNormal(user->sex == 1 ? "fivaraOnline_roomLayer/btn_player.png"
                                                 : "fivaraOnline_roomLayer/btn_player1.png");
    }
}

void FivaraRoomLayer::updateGold(float) {
    if (lobby::services().takeCurrencyChanged()) {
        setPersonInfo();
        // An open store shows the gold in a text of its own, which setPersonInfo() does not reach.
        if (auto* store = dynamic_cast<FivaraStoreLayer*>(
                panelParent()->getChildByName(FivaraStoreLayer::kName))) {
            store->refreshGold();
        }
    }
    // Outside the test above, because friend news can come and go without any change of gold.
    lobby::setShown(root_, "img_newHint", lobby::services().hasFriendNews());
}

// A second tap while the list is open does nothing.
void FivaraRoomLayer::openFriendList() {
    if (panelParent()->getChildByName(FriendListLayer::kName)) return;
    panelParent()->addChild(FriendListLayer::create(), kPanelZOrder, FriendListLayer::kName);
}

FriendListLayer* FivaraRoomLayer::friendList() {
    return dynamic_cast<FriendListLayer*>(panelParent()->getChildByName(FriendListLayer::kName));
}

// The list answers reach the screen only when they came; the operations'
// refusals reach it too, so it can say so.
void FivaraRoomLayer::onFriendListCallBack(bool ok, const std::string&) {
    // The number tells the panel which list has come: 1 the friends, 2 the applications, 3 the
    // search results.
    if (FriendListLayer* list = friendList(); list && ok) list->getListCallBack(1, true);
}
void FivaraRoomLayer::onApplyListCallBack(bool ok, const std::string&) {
    if (FriendListLayer* list = friendList(); list && ok) list->getListCallBack(2, true);
}
void FivaraRoomLayer::onSearchListCallBack(bool ok, const std::string&) {
    if (FriendListLayer* list = friendList(); list && ok) list->getListCallBack(3, true);
}
void FivaraRoomLayer::onAddOperateResultCallBack(bool ok, const std::string&) {
    if (FriendListLayer* list = friendList()) list->addOperateCallBack(ok);
}
void FivaraRoomLayer::onApplyReplyOperateResultCallBack(bool ok, const std::string&) {
    if (FriendListLayer* list = friendList()) list->applyOperateCallBack(ok);
}
void FivaraRoomLayer::onDeleteOperateResultCallBack(bool ok, const std::string&) {
    if (FriendListLayer* list = friendList()) list->deleteOperateCallBack(ok);
}
// Unlike the other friend operations, this answer goes to the panel with the friend's details and
// not to the list.
void FivaraRoomLayer::onChangeBeiZhuResultCallBack(bool ok, const std::string&) {
    if (auto* info =
            dynamic_cast<FriendInfoLayer*>(panelParent()->getChildByName(FriendInfoLayer::kName))) {
        info->getChangeBeiZhuResult(ok);
    }
}
