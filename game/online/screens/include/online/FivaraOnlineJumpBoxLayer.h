#pragma once
// The table's small dialogs: the user confirming a request of their own
// (take back, draw, give up), answering the opponent's (take back, draw)
// within a ten-second countdown, and the two ways of leaving (not enough
// points for the room, leaving a game that runs).
//
// One layout holds a panel per type; the dialog keeps only its own panel,
// so the panel's name ("dl_requestPullback", ...) finds the open dialog
// and nothing else. The dialog sends its own answers through the table
// logic; leaving is the table's business and goes through a callback.
//
// Main thread only.

#include <functional>

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/ui/Widget.h"

namespace FivaraOnline {

class FivaraOnlineLogic;

class FivaraOnlineJumpBoxLayer : public engine::LayerColor {
  public:
    static constexpr const char* kName = "FivaraOnlineJumpBoxLayer";
    static constexpr const char* kLayout = "FivaraJumpBoxLayer.json";
    static constexpr int kZOrder = 990;
    static constexpr int kAnswerSeconds = 10;

    enum Type {
        kRequestPullBack = 1,
        kRequestDraw = 2,
        kGiveUp = 3,
        kReplyPullBack = 4,
        kReplyDraw = 5,
        kLackPoint = 6,
        kReturn = 7,
    };
    // Whether a request may still go out when its confirmation is pressed.
    using Check = std::function<bool()>;
    using Callback = std::function<void()>;

    // Null for a type outside 1-7.
    static engine::RefPtr<FivaraOnlineJumpBoxLayer> create(int type, FivaraOnlineLogic* logic);
    FivaraOnlineJumpBoxLayer(int type, FivaraOnlineLogic* logic);
    ~FivaraOnlineJumpBoxLayer() override;
    bool init() override;

    // The panel of a type in the layout; null outside 1-7.
    static const char* panelName(int type);

    // Types 1-3: asked before the request is sent; false closes the dialog
    // with nothing sent (the table moved on while it was open).
    void setRequestCheck(Check check) { check_ = std::move(check); }
    // Types 6 and 7: what leaving the table does (after 0xB103 is sent).
    void setLeaveCallback(Callback leave) { leave_ = std::move(leave); }
    // Closes the dialog as its cancel would; an answer dialog stays (only
    // the user's answer or the server's decision ends it). True when closed.
    bool cancel();
    void close();

    int getType() const { return type_; }
    int getSecondsLeft() const { return secondsLeft_; }
    bool isCountingDown() const;
    engine::ui::Widget* getPanel() const { return panel_; }

  private:
    void wireButtons();
    void sendRequest(unsigned int cmd);
    void answer(bool agreed);
    void leave();
    void tick(float dt);
    void showSeconds();

    int type_;
    engine::RefPtr<FivaraOnlineLogic> logic_;
    engine::ui::Widget* panel_ = nullptr;
    int secondsLeft_ = 0;
    Check check_;
    Callback leave_;
};

}  // namespace FivaraOnline
