#pragma once
// The mode hub layer: against the computer (after the level choice), two
// players, puzzles, records, rules and online play; the hub's background and
// its back key, which closes the open dialogs before it leaves the hub.
//
// Main thread only.

#include <string>

#include "engine/Events.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class SelLevelLayer;
class SetUpLayer;

class FivaraGobang : public engine::LayerColor {
  public:
    enum Tag {
        kRules = 1,
        kRecords = 2,
        kBack = 3,
        kComputer = 11,
        kTwoPlayers = 12,
        kPuzzles = 13,
        kOnline = 14,  // the button named "btn_online"
    };
    static constexpr const char* kName = "FivaraGobang";
    static constexpr const char* kLayout = "startui/startui_gobang.json";
    static constexpr const char* kLoadLayerName = "FivaraLoadLayer";
    static constexpr const char* kMessageDialogName = "SelectMsgLayerName";
    static constexpr float kAutoEnterDelay = 0.2f;

    static engine::RefPtr<FivaraGobang> create();
    FivaraGobang();
    bool init() override;

    void touchButton(engine::Ref* sender, engine::ui::TouchEventType type);
    // For the play model just chosen: a new match, the saved one, or the
    // question which of the two.
    void clickPlayModeBtn();
    // Follows a launch intent into online play.
    void autoEnter(float dt);
    void onKeyReleased(engine::KeyCode code, engine::Event* event);

    // Dialogs on the hub's parent, one depth above the hub.
    SelLevelLayer* openLevelChoice();
    SetUpLayer* openSetUp();

  private:
    void initUI();
    void startOnline();
    static void dropLaunchIntent();
    // Closes the first open dialog in the back-key order; false when none is open.
    bool closeTopDialog();
    engine::Node* hubParent() const;

    engine::RefPtr<engine::ui::Widget> root_;
};
