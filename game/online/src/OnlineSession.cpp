#include "online/OnlineSession.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "net/SocketThread.h"
#include "online/BaseLogic.h"
#include "online/Outbox.h"
#include "protocol/Commands.h"

namespace {
constexpr const char* kBeatKey = "online.heartbeat";
constexpr const char* kWatchKey = "online.heartbeatWatch";
constexpr const char* kReconnectDialogName = "FivaraLoginFrameLayer";

int64_t now() {
    return engine::Clock::instance().nowMs();
}
engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}
}  // namespace

OnlineSession* OnlineSession::getInstance() {
    // Kept for the whole process: the scheduler holds it while it ticks.
    static OnlineSession* instance = [] {
        auto* s = new OnlineSession();
        s->retain();
        return s;
    }();
    return instance;
}

void OnlineSession::enroll(BaseLogic* logic) {
    if (isLive(logic)) return;
    live_.push_back(logic);
    if (live_.size() > 1) return;
    // The session starts with its first logic object: the first alarm can
    // come 15 s later when nothing answers.
    lastAnswerMs_ = now();
    scheduler()->schedule([this](float dt) { detectionStatus(dt); }, this, kHeartbeatSeconds, false,
                          kBeatKey);
    scheduler()->schedule([this](float dt) { detectionStatusResult(dt); }, this, kWatchSeconds,
                          false, kWatchKey);
}

void OnlineSession::withdraw(BaseLogic* logic) {
    live_.erase(std::remove(live_.begin(), live_.end(), logic), live_.end());
    if (!live_.empty()) return;
    scheduler()->unschedule(kBeatKey, this);
    scheduler()->unschedule(kWatchKey, this);
}

bool OnlineSession::isLive(const BaseLogic* logic) const {
    return std::find(live_.begin(), live_.end(), logic) != live_.end();
}

void OnlineSession::onHeartbeatAnswer() {
    lastAnswerMs_ = now();
    // The connection is back: a reconnect dialog still open has nothing
    // left to offer.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (engine::Node* dialog = scene->getChildByName(kReconnectDialogName))
        dialog->removeFromParent();
}

void OnlineSession::restartWatch() {
    lastAnswerMs_ = now();
}

void OnlineSession::detectionStatus(float) {
    sendToServer(protocol::kCmdHeartbeat, std::span<const uint8_t>());
}

void OnlineSession::detectionStatusResult(float) {
    if (now() - lastAnswerMs_ <= kLossMs) return;
    lastAnswerMs_ = now();
    if (BaseLogic* logic = lossListener()) {
        // The logic may go during its own call: keep it until the call ends.
        engine::RefGuard keep(logic);
        logic->callUserReLogin();
    }
}

BaseLogic* OnlineSession::lossListener() const {
    if (live_.empty()) return nullptr;
    SocketMessageHandler* attached = SocketThread::getInstance()->getDispatch();
    for (BaseLogic* logic : live_)
        if (static_cast<SocketMessageHandler*>(logic) == attached) return logic;
    return live_.back();
}
