// What the online table and its result screen tell the script driver's
// `dump` and `await state` while they are shown:
//
//   online state idle|waiting|seated|my-turn|other-turn|over
//   online seat 0 black | online seat 1 white   (once paired)
//   online stones N
//   online board C...C      225 digits, x * 15 + y: 0 empty, 1 Black, 2 White
//   online cut 0|1          the opponent's dropped-connection mark
//   online user ID          the logged-in user
//   online points N         the user's points as the server last said
//   online result win|lose|draw CHANGE          (the result screen)
//   online result-line TEXT                     (the result screen)
#include "engine/StateProbe.h"
#include "engine/ui/Helper.h"
#include "lobby/SaveUserInfoModule.h"
#include "online/FivaraOnlineGameOverLayer.h"
#include "online/FivaraOnlinePlayScene.h"

using namespace engine;

namespace FivaraOnline {

namespace {
constexpr const char* kTableProbe = "online";
constexpr const char* kResultProbe = "online-result";

std::string stateName(int state) {
    switch (state) {
        case FivaraOnlinePlayLayer::kIdle:
            return "idle";
        case FivaraOnlinePlayLayer::kWaiting:
            return "waiting";
        case FivaraOnlinePlayLayer::kSeated:
            return "seated";
        case FivaraOnlinePlayLayer::kMyTurn:
            return "my-turn";
        case FivaraOnlinePlayLayer::kOtherTurn:
            return "other-turn";
        case FivaraOnlinePlayLayer::kOver:
            return "over";
        default:
            return std::to_string(state);
    }
}

std::string signedNumber(int64_t n) {
    return (n > 0 ? "+" : "") + std::to_string(n);
}
}  // namespace

void FivaraOnlinePlayLayer::registerTableState() {
    registerStateProvider(kTableProbe, [this] {
        std::vector<std::string> lines{"online state " + stateName(state_)};
        // The seat is only known once the server has paired the user.
        if (state_ >= kSeated)
            lines.push_back("online seat " + std::to_string(mySeat_) +
                            (mySeat_ == 0 ? " black" : " white"));
        std::string board;
        int stones = 0;
        for (int x = 0; x < kBoardLines; ++x) {
            for (int y = 0; y < kBoardLines; ++y) {
                board += static_cast<char>('0' + board_[x][y]);
                stones += board_[x][y] != 0;
            }
        }
        lines.push_back("online stones " + std::to_string(stones));
        lines.push_back("online board " + board);
        const Node* cut = ui::Helper::seekWidgetByName(slot(kOpponentClock), "img_cut");
        lines.push_back(std::string("online cut ") + (cut && cut->isVisible() ? "1" : "0"));
        if (const protocol::user_back* user = SaveUserInfoModule::getInstance()->getUserLogonResult()) {
            lines.push_back("online user " + std::to_string(user->userId));
            lines.push_back("online points " + std::to_string(user->points));
        }
        return lines;
    });
}

void FivaraOnlinePlayLayer::unregisterTableState() {
    unregisterStateProvider(kTableProbe);
}

void FivaraOnlineGameOverLayer::onEnter() {
    LayerColor::onEnter();
    registerStateProvider(kResultProbe, [this] {
        const int64_t mine = mySeat_ >= 0 && mySeat_ <= 1 ? over_.change[mySeat_] : 0;
        const char* outcome = mine > 0 ? "win" : mine < 0 ? "lose" : "draw";
        return std::vector<std::string>{"online result " + std::string(outcome) + " " +
                                            signedNumber(mine),
                                        "online result-line " + resultLine_};
    });
}

void FivaraOnlineGameOverLayer::onExit() {
    unregisterStateProvider(kResultProbe);
    LayerColor::onExit();
}

}  // namespace FivaraOnline
