// A join by code whose table is on another game server: the session moves
// to that server and the join is sent again there, once.
#include <atomic>
#include <memory>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/WorkerThreads.h"
#include "lobby/LoginSettings.h"
#include "lobby/SaveSelectGameModule.h"
#include "net/SocketThread.h"
#include "online/HallLogic.h"
#include "online/LoginRequestBody.h"
#include "online/OnlineSession.h"
#include "protocol/FriendTable.h"

namespace {
enum LookupResult : int { kFailed = 0, kMoved = 1, kPending = 2 };

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}
}  // namespace

void HallLogic::onJoinRefused(uint8_t result) {
    // While the join moves, a refusal can only be a late one from the server
    // left behind: the join's answer comes from the table's server.
    if (isMovingForJoin()) return;
    if (result == protocol::FriendDeskRefused::kElsewhere && join_.stage == JoinStage::Sent &&
        !join_.moved) {
        moveForJoin();
        return;
    }
    // A table elsewhere once more, or for a join this object did not send:
    // to the player it is a table that cannot be found.
    if (result == protocol::FriendDeskRefused::kElsewhere)
        result = protocol::FriendDeskRefused::kNoSuchTable;
    endJoin(false, result);
}

void HallLogic::moveForJoin() {
    join_.stage = JoinStage::Looking;
    join_.moved = true;
    join_.waited = 0;
    join_.lookup = std::make_shared<std::atomic<int>>(kPending);
    SocketThread* socket = SocketThread::getInstance();  // made here, on the main thread
    const int gameId = SaveSelectGameModule::getInstance()->getCurrentGame();
    engine::startWorkerThread([lookup = join_.lookup, socket, gameId, code = join_.code] {
        lookup->store(socket->getFriendTableSeverIP(gameId, code) ? kMoved : kFailed,
                      std::memory_order_release);
    });
    scheduler()->schedule([this](float dt) { pollMove(dt); }, this, kConnectPollSeconds, false,
                          kMoveKey);
    engine::RefGuard keep(this);
    if (rooms_) rooms_->onHallFriendRoomMovingCallBack();
}

void HallLogic::pollMove(float dt) {
    if (join_.stage == JoinStage::LoggingIn) {
        join_.waited += dt;
        if (join_.waited >= kMoveLoginSeconds) {
            engine::logError("friend table " + join_.code + ": no login on its server");
            endJoin(false, protocol::FriendDeskRefused::kNoSuchTable);
        }
        return;
    }
    if (join_.stage != JoinStage::Looking) return;
    const int result = join_.lookup->load(std::memory_order_acquire);
    if (result == kPending) return;
    join_.lookup.reset();
    if (result == kFailed) {
        endJoin(false, protocol::FriendDeskRefused::kNoSuchTable);
        return;
    }
    // A fresh connection: alive as of now, and not logged in yet.
    OnlineSession::getInstance()->restartWatch();
    SocketThread::getInstance()->setLoggedIn(false);
    // The login of the last session, made again there.
    bool sent = false;
    const int type = getStoredLoginType();
    if (type == kLoginGuest) {
        sent = requestLogin("", "", kLoginGuest);
    } else if (type != kLoginNever) {
        sent = requestLogin(getStoredUserName(), accountPassword(), type);
    }
    if (!sent) {
        endJoin(false, protocol::FriendDeskRefused::kNoSuchTable);
        return;
    }
    join_.stage = JoinStage::LoggingIn;
}

bool HallLogic::moveLoginAnswered(bool ok) {
    if (join_.stage != JoinStage::LoggingIn) return false;
    scheduler()->unschedule(kMoveKey, this);
    if (!ok || !sendJoin(join_.code)) {
        endJoin(false, protocol::FriendDeskRefused::kNoSuchTable);
        return true;
    }
    join_.stage = JoinStage::Sent;
    return true;
}

void HallLogic::endJoin(bool ok, uint8_t result) {
    scheduler()->unschedule(kMoveKey, this);
    join_ = FriendJoin{};
    engine::RefGuard keep(this);
    if (rooms_) rooms_->onHallEnterFriendRoomCallBack(ok, static_cast<char>(result));
}
