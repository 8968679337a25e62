/*
 * Joins the lobby screens to the hall connection behind the LobbyServices interface. Requests go
 * to a HallLogic made on first use, or to the friend system and game creator singletons. Hall
 * results come back as callbacks on this object, which passes them to the current listener. Stored
 * data such as rooms, props and the login reply is read from the Save modules. Setting a listener
 * attaches the logic and clearing it drops the logic, so a request sent after that builds a new
 * one.
 */
#include "lobby/HallLobbyServices.h"

#include "friends/FriendChatFileManager.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/PropTable.h"
#include "lobby/SaveRoomListModule.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "online/GameCreator.h"
#include "online/LoginRequestBody.h"

// The logic is reference counted and could outlive this object, so its callbacks are cleared here
// and not left pointing at freed memory.
HallLobbyServices::~HallLobbyServices() {
    dropLogic();
}

// Returns the current logic, or creates one and registers this object for its login, room and
// connection callbacks. Requests go through here, so they work without a separate setup step. The
// reference is good until dropLogic, so fetch it anew for each call.
HallLogic& HallLobbyServices::logic() {
    if (!logic_) {
        logic_ = engine::makeRef<HallLogic>();
        logic_->setLoginCallBack(this);
        logic_->setGetRoomCallBack(this);
        logic_->setConnectSeverCallBack(this);
    }
    return *logic_;
}

// Clears the callbacks before letting go of the reference, since after reset there is no pointer
// left to clear them through. Does nothing when there is no logic, so repeated calls do no harm.
void HallLobbyServices::dropLogic() {
    if (!logic_) return;
    logic_->setLoginCallBack(nullptr);
    logic_->setGetRoomCallBack(nullptr);
    logic_->setConnectSeverCallBack(nullptr);
    logic_.reset();
}

// Passing from one listener to another keeps the same logic; a null listener ends it. A screen
// that is closing should therefore not pass null once its successor has registered.
void HallLobbyServices::setListener(lobby::LobbyListener* listener) {
    LobbyServices::setListener(listener);
    if (listener) {
        logic().attach();  // a table's logic may have taken the connection meanwhile
    } else {
        dropLogic();
    }
}

void HallLobbyServices::connect() {
    logic().LoginBeforeConnect(this);
}
void HallLobbyServices::requestLogin(const std::string& account, const std::string& password,
                                     int loginType) {
    logic().requestLogin(account, password, loginType);
}
void HallLobbyServices::sendProfile(const protocol::ExternalProfile& profile) {
    logic().sendExternalProfile(profile);
}
void HallLobbyServices::userLogout() {
    logic().userLogout();
}
void HallLobbyServices::requestChangeNickName(const std::string& name) {
    logic().requestChangeNickName(name);
}
std::string HallLobbyServices::accountPassword() const {
    // The leading :: picks the free function. Without it the name would find this member, which
    // would call itself without end.
    return ::accountPassword();
}
void HallLobbyServices::requestRoomList() {
    logic().requestRoomList();
}
void HallLobbyServices::requestPropPrice() {
    logic().requestPropPrice();
}
void HallLobbyServices::requestProp() {
    logic().requestProp();
}
void HallLobbyServices::sendEnterRoom(int32_t roomId) {
    logic().requestEnterRoom(roomId);
}
void HallLobbyServices::requestEnterFriendRoom(const std::string& code) {
    logic().requsetEnterFriendRoom(code);
}
void HallLobbyServices::requestCreateFriendRoom() {
    logic().requsetCreateFriendRoom();
}
// The argument is not passed on, as the hall logic's request takes none.
void HallLobbyServices::requestGamesInfo(uint32_t) {
    logic().requestGamesInfo();
}
void HallLobbyServices::buyProp(const protocol::BuyRequest& request) {
    // The server charges its own price; the hall logic sends at the known one.
    logic().requestBuyProp(request.propId);
}
// The contents of the request are not used: each call becomes a request for the video reward.
void HallLobbyServices::changeCurrency(const protocol::CurrencyChangeRequest&) {
    logic().requestVideoReward();
}
void HallLobbyServices::requestAddFriend(uint32_t userId) {
    // Friend requests go to their own singleton and not through logic(), so they neither create
    // nor need a hall logic.
    FriendSystemLogic::getInstance()->sendAddOperate(userId);
}
void HallLobbyServices::requestDeleteFriend(uint32_t userId) {
    FriendSystemLogic::getInstance()->sendDeleteOperate(userId);
}
// Only takes the callback away; no message is sent from here.
void HallLobbyServices::leaveFriendSystem() {
    FriendSystemLogic::getInstance()->setFriendSystemCallBack(nullptr);
}
void HallLobbyServices::enterGame() {
    GameCreator::getInstance()->enterGame();
}

const protocol::user_back* HallLobbyServices::loginReply() const {
    return SaveUserInfoModule::getInstance()->getUserLogonResult();
}
void HallLobbyServices::setLoginReply(const protocol::user_back& reply) {
    SaveUserInfoModule::getInstance()->setUserLogonResult(reply);
}
// Returns copies, so the caller's list does not change when the module's does.
std::vector<protocol::room_info> HallLobbyServices::rooms() const {
    std::vector<protocol::room_info> rooms;
    const SaveRoomListModule* list = SaveRoomListModule::getInstance();
    // A null room marks the end of the list: with three rooms, indexes 0 to 2 are copied and the
    // call for index 3 ends the loop.
    for (int i = 0; const protocol::room_info* room = list->getRoomInfo(i); ++i)
        rooms.push_back(*room);
    return rooms;
}
int32_t HallLobbyServices::currentGame() const {
    return SaveSelectGameModule::getInstance()->getCurrentGame();
}
void HallLobbyServices::setCurrentRoom(int32_t roomId) {
    SaveSelectGameModule::getInstance()->setCurrentRoom(roomId);
}
// Returns false when there is no prop table, and then leaves first and second untouched, so
// callers must check the result before using them.
bool HallLobbyServices::propValues(int32_t propId, int32_t& first, int32_t& second) const {
    const protocol::_user_buy_info_get* props =
        SaveUserInfoModule::getInstance()->getUserPropInfo();
    return props && findPropValues(*props, propId, first, second);
}
// Lets a caller tell a missing table from a failed lookup, since propValues returns false for
// both.
bool HallLobbyServices::hasPropTable() const {
    return SaveUserInfoModule::getInstance()->getUserPropInfo() != nullptr;
}
int32_t HallLobbyServices::storePrice(int32_t propId) const {
    return SaveSelectGameModule::getInstance()->getStorePrice(propId);
}
const protocol::user_gamesinfo* HallLobbyServices::gamesInfo(int32_t gameId) const {
    return SaveUserInfoModule::getInstance()->findGamesInfo(gameId);
}
// Reads the flag and then clears it, so a change is reported once. With two callers, the first to
// ask takes the news and the second gets false unless something changed in between.
bool HallLobbyServices::takeCurrencyChanged() {
    SaveUserInfoModule* user = SaveUserInfoModule::getInstance();
    const bool changed = user->getGoldAndDiamondChange();
    user->setGoldAndDiamondChange(false);
    return changed;
}
// Either a waiting application or a chat message is enough.
bool HallLobbyServices::hasFriendNews() const {
    return SaveFriendSystemMoudle::getInstance()->getApplyCount() > 0 ||
           FriendChatFileManager::getInstance()->hasChatMessage();
}

// The listener is looked up at each event, so a callback reaches whoever is registered at that
// moment and is dropped when nobody is. The do and while (false) make the macro a single statement
// that takes a semicolon.
#define FIVARA_FORWARD(call)                                                \
    do {                                                                    \
        if (lobby::LobbyListener* listener = getListener()) listener->call; \
    } while (false)

// From here on the callbacks pass their arguments through unchanged and keep no state, so the
// listener alone decides what a result means.
void HallLobbyServices::onConnectSeverCallBack(bool connected) {
    FIVARA_FORWARD(onConnectSeverCallBack(connected));
}
void HallLobbyServices::onHallLoginCallback(bool ok, const std::string& text) {
    FIVARA_FORWARD(onHallLoginCallback(ok, text));
}
void HallLobbyServices::onHallGetRoomCallback(bool ok, const std::string& text) {
    FIVARA_FORWARD(onHallGetRoomCallback(ok, text));
}
void HallLobbyServices::onHallEnterRoomCallback(bool ok, const std::string& text) {
    FIVARA_FORWARD(onHallEnterRoomCallback(ok, text));
}
void HallLobbyServices::onHallReComeEnterRoomCallback(bool ok, const std::string& text) {
    FIVARA_FORWARD(onHallReComeEnterRoomCallback(ok, text));
}
void HallLobbyServices::onStoreCallback(bool ok, const std::string& text) {
    FIVARA_FORWARD(onStoreCallback(ok, text));
}
void HallLobbyServices::onHallCallUserReLoginCallback(bool ok, const std::string& text) {
    FIVARA_FORWARD(onHallCallUserReLoginCallback(ok, text));
}
void HallLobbyServices::onHallGetGamesInfoCallBack(bool ok, const std::string& text) {
    FIVARA_FORWARD(onHallGetGamesInfoCallBack(ok, text));
}
void HallLobbyServices::onHallCreateFriendRoomCallBack(bool ok, const std::string& text) {
    FIVARA_FORWARD(onHallCreateFriendRoomCallBack(ok, text));
}
void HallLobbyServices::onHallEnterFriendRoomCallBack(bool ok, char result) {
    FIVARA_FORWARD(onHallEnterFriendRoomCallBack(ok, result));
}
void HallLobbyServices::onHallFriendRoomMovingCallBack() {
    FIVARA_FORWARD(onHallFriendRoomMovingCallBack());
}
void HallLobbyServices::onHallChangeNickNameCallBack(bool ok, const std::string& text) {
    FIVARA_FORWARD(onHallChangeNickNameCallBack(ok, text));
}
#undef FIVARA_FORWARD
