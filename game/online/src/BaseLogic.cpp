/*
 * Handles what all online screens share with the server: connecting, login, logout, nickname
 * changes, and the replies that alter the stored user record. LoginBeforeConnect starts a worker
 * thread and a scheduler poll; updateResult runs on that poll, picks up the outcome and tells the
 * listener. After attach the socket hands its messages to this object, and onSocketMessage passes
 * them to the currency code, the friend handler or the heartbeat watch. Login state is held in two
 * shared places, the stored logon result and the socket's logged-in flag, which storeLoginReply
 * sets together.
 */
#include "online/BaseLogic.h"

#include <atomic>
#include <span>

#include "MessageBody.h"
#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/WorkerThreads.h"
#include "lobby/SaveRoomListModule.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "online/FieldText.h"
#include "online/LoginRequestBody.h"
#include "online/OnlineSession.h"
#include "online/Outbox.h"
#include "protocol/Body.h"
#include "protocol/Commands.h"
#include "protocol/Session.h"
#include "protocol/Store.h"
#include "text/GameText.h"

namespace {
constexpr const char* kConnectPollKey = "online.connectResult";
constexpr int32_t kRewardCounterStep = 43200;

// An attempt holds kPending until the worker stores one of the other two values, and that change
// is what ends the poll.
enum ConnectResult : int { kFailed = 0, kConnected = 1, kPending = 2 };

// Returned by reference so that the setter can assign through it. One handler serves all logic
// objects, and it is null until set.
SocketMessageHandler*& friendSystem() {
    static SocketMessageHandler* handler = nullptr;
    return handler;
}
engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}
}  // namespace

// What the connect thread and the main thread share. The thread holds its
// own reference, so the logic object may go while the thread still runs.
struct BaseLogic::ConnectAttempt {
    std::atomic<int> result{kPending};
};

BaseLogic::BaseLogic() {
    OnlineSession::getInstance()->enroll(this);
}

BaseLogic::~BaseLogic() {
    // The poll callback captures a raw this, so it has to be gone before the object is.
    scheduler()->unschedule(kConnectPollKey, this);
    OnlineSession::getInstance()->withdraw(this);
    SocketThread* socket = SocketThread::getInstance();
    // Another logic object may have attached since; its registration must survive this one's end.
    if (socket->getDispatch() == this) socket->setDispatch(nullptr);
    // A running connect is left to finish on its own: its result goes with
    // the shared attempt, and nobody hears it.
}

void BaseLogic::setFriendSystemHandler(SocketMessageHandler* handler) {
    friendSystem() = handler;
}

void BaseLogic::attach() {
    SocketThread::getInstance()->setDispatch(this);
}

void BaseLogic::LoginBeforeConnect(ConnectSeverCallBack* listener) {
    listener_ = listener;
    // While an attempt runs, a second call just replaces the listener: no second thread starts,
    // and the new listener gets the running attempt's result.
    if (attempt_) return;
    attempt_ = std::make_shared<ConnectAttempt>();
    SocketThread* socket = SocketThread::getInstance();  // made here, on the main thread
    // Read here and captured by value, so the worker does not have to reach into the module from
    // its own thread.
    const int gameId = SaveSelectGameModule::getInstance()->getCurrentGame();
    engine::startWorkerThread([attempt = attempt_, socket, gameId] {
        // The release store pairs with the acquire load in updateResult.
        attempt->result.store(socket->getGameSeverIP(gameId) ? kConnected : kFailed,
                              std::memory_order_release);
    });
    scheduler()->schedule([this](float dt) { updateResult(dt); }, this, kConnectPollSeconds, false,
                          kConnectPollKey);
}

void BaseLogic::updateResult(float) {
    if (!attempt_) return;
    const int result = attempt_->result.load(std::memory_order_acquire);
    if (result == kPending) return;
    // Attempt and poll are both cleared before the listener is called, so the listener may start a
    // new connect from inside its callback. Clearing them afterwards would wipe out that new
    // attempt.
    attempt_.reset();
    scheduler()->unschedule(kConnectPollKey, this);
    const bool connected = result == kConnected;
    if (connected) {
        // A fresh connection: alive as of now, and not logged in yet.
        OnlineSession::getInstance()->restartWatch();
        SocketThread::getInstance()->setLoggedIn(false);
    }
    // The listener may drop the last outside reference to this object during the call.
    engine::RefGuard keep(this);
    if (listener_) listener_->onConnectSeverCallBack(connected);
}

// True means that the request was sent, not that the server accepted it; the answer comes later as
// a message. A failed check shows a toast and sends nothing.
bool BaseLogic::requestLogin(const std::string& account, const std::string& password,
                             int loginType) {
    protocol::LoginRequest request;
    switch (buildLoginRequest(account, password, loginType,
                              SaveSelectGameModule::getInstance()->getCurrentGame(), request)) {
        case LoginCheck::NoDeviceId:
            tavrin::common::showToast(getStrByLanguage(IDX_LN_Failed_Get_DeviceInfo, 0));
            return false;
        case LoginCheck::NoAccount:
            tavrin::common::showToast(getStrByLanguage(IDX_LN_Failed_Login, 0));
            return false;
        case LoginCheck::Ok:
            break;
    }
    sendBody(protocol::kCmdLogin, request);
    return true;
}

bool BaseLogic::userLogout() {
    const protocol::user_back* me = SaveUserInfoModule::getInstance()->getUserLogonResult();
    if (!me) return false;
    sendBody(protocol::kCmdLogout, protocol::UserIdBody{me->userId});
    // The flag drops as soon as the request is sent, without waiting for an answer.
    SocketThread::getInstance()->setLoggedIn(false);
    return true;
}

bool BaseLogic::requestChangeNickName(std::string name) {
    const protocol::user_back* me = SaveUserInfoModule::getInstance()->getUserLogonResult();
    if (!me) return false;
    protocol::NicknameChange change;
    change.userId = me->userId;
    // The width passed is the body size less four bytes. A name that does not fit is cut to at
    // most one byte less than that width, without splitting a UTF-8 character.
    change.nickname = fieldText(name, protocol::NicknameChange::kBytes - 4);
    sendBody(protocol::kCmdChangeNickname, change);
    return true;
}

void BaseLogic::onSocketMessage(protocol::message_head* head, const uint8_t* body, int length) {
    const uint16_t cmd = head->command;
    if (cmd == protocol::kCmdCurrencyChangeDone || cmd == protocol::kCmdCurrencyChangeRefused) {
        buyChangeResult(head, body, length);
    } else if (protocol::isFriendCommand(cmd)) {
        // With no friend handler set, the message is dropped.
        if (SocketMessageHandler* friends = friendSystem())
            friends->onSocketMessage(head, body, length);
    } else if (cmd == protocol::kCmdHeartbeat) {
        OnlineSession::getInstance()->onHeartbeatAnswer();
    }
}

void BaseLogic::buyChangeResult(protocol::message_head* head, const uint8_t* body, int length) {
    // A refusal changes no stored amounts.
    if (head->command == protocol::kCmdCurrencyChangeDone)
        applyCurrencyChange(body, bodySize(length));
}

bool BaseLogic::applyCurrencyChange(const uint8_t* body, size_t size) {
    protocol::CurrencyUpdate update;
    if (!decodeMessageBody(body, size, update)) return false;
    SaveUserInfoModule* user = SaveUserInfoModule::getInstance();
    if (update.kind == protocol::CurrencyUpdate::kRewardKind && user->getUserLogonResult()) {
        // The stored record is reachable just for reading, so it is copied, changed and stored
        // again as a whole.
        protocol::user_back grown = *user->getUserLogonResult();
        grown.rewardCounter += kRewardCounterStep;
        user->setUserLogonResult(grown);
    }
    // The new amounts apply to updates of every kind, with or without a stored logon result.
    user->updatGoldAndDiamond(update.gold, update.secondCurrency, update.points);
    return true;
}

bool BaseLogic::storeLoginReply(const uint8_t* body, size_t size) {
    protocol::user_back reply;
    // An unreadable reply leaves both the stored user and the logged-in flag as they were.
    if (!decodeMessageBody(body, size, reply)) return false;
    SaveUserInfoModule::getInstance()->setUserLogonResult(reply);
    SocketThread::getInstance()->setLoggedIn(true);
    return true;
}
