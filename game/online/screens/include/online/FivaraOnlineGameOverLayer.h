#pragma once
// The result screen over the table after a game: won, lost or drawn, the
// points it brought, and the result line (room, rounds, how it ended). Its
// buttons call back with an action: 0 close (back to the idle table), 1
// play again; two more share the game and show the opponent's information.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "protocol/Table.h"

namespace FivaraOnline {

// The result line: the room level's text (the friend-table text at a
// friend table), the rounds, and the reason text, joined by "，".
std::string gameOverResultLine(const protocol::GameOverStruct& over, int mySeat, int rounds,
                               int roomLevel, bool friendTable);

class FivaraOnlineGameOverLayer : public engine::LayerColor {
  public:
    static constexpr const char* kName = "FivaraOnlineGameOverLayer";
    static constexpr const char* kLayout = "FivaraGameOverLayer.json";
    static constexpr int kZOrder = 999;
    enum Action { kClose = 0, kPlayAgain = 1 };
    using Callback = std::function<void(int action)>;

    static engine::RefPtr<FivaraOnlineGameOverLayer> create(const protocol::GameOverStruct& over,
                                                            int mySeat, int otherSeat, int rounds);
    FivaraOnlineGameOverLayer(const protocol::GameOverStruct& over, int mySeat, int otherSeat,
                              int rounds);
    bool init() override;
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    engine::ui::Widget* getRoot() const { return root_; }

    // State lines for the script driver while the result is shown
    // (FivaraOnlineTableState.cpp).
    void onEnter() override;
    void onExit() override;

  private:
    void finish(int action);
    void openPlayerBox();

    protocol::GameOverStruct over_;
    int mySeat_;
    int otherSeat_;
    int rounds_;
    Callback callback_;
    engine::ui::Widget* root_ = nullptr;
    std::string resultLine_;
};

}  // namespace FivaraOnline
