#pragma once
// The one heartbeat of the game's session with the server, whatever number
// of logic objects exist: while at least one lives, 0xC005 goes out every
// 10 s and the answers are watched every second. When no answer came for
// more than 15 s, the logic attached to the connection (or, when none of
// them is, the newest) hears callUserReLogin once, and the next alarm comes
// at the earliest 15 s later.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "engine/Ref.h"

class BaseLogic;

class OnlineSession : public engine::Ref {
  public:
    static constexpr float kHeartbeatSeconds = 10.0f;
    static constexpr float kWatchSeconds = 1.0f;
    static constexpr int64_t kLossMs = 15000;

    static OnlineSession* getInstance();

    // A logic object joins at construction and leaves at destruction.
    void enroll(BaseLogic* logic);
    void withdraw(BaseLogic* logic);
    bool isLive(const BaseLogic* logic) const;
    size_t liveLogics() const { return live_.size(); }

    // 0xC005 came back: the session is alive, and the reconnect dialog
    // ("FivaraLoginFrameLayer") goes if it is showing.
    void onHeartbeatAnswer();
    // A fresh connection counts as an answer.
    void restartWatch();
    int64_t lastAnswerMs() const { return lastAnswerMs_; }

    // The scheduled work, public for what drives it.
    void detectionStatus(float dt);
    void detectionStatusResult(float dt);

  private:
    BaseLogic* lossListener() const;

    std::vector<BaseLogic*> live_;  // oldest first; not owned
    int64_t lastAnswerMs_ = 0;
};
