#pragma once
// The level choice: seven level buttons that start a match against the
// computer at that level (new or resumed, as g_bNewGame says), and close. A
// resumed match keeps the level it was played at: picking another level than
// the saved match's asks new or continue first.

#include <string>

#include "match/BaseModelLayer.h"

class SelLevelLayer : public BaseModelLayer {
  public:
    enum Tag {
        kFramePanel = 87,
        kLevelPanel = 124,
        kFirstLevel = 91,
        kLastLevel = 97,
        kClose = 200
    };
    static constexpr const char* kName = "selLevel";
    static constexpr const char* kLayout = "playui/level/sellevel/selLevel.json";

    static engine::RefPtr<SelLevelLayer> create(const std::string& layoutFile, engine::Node* owner);
    bool init(engine::ui::Widget* layout) override;

    void touchPauseBtn(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    // The question above this dialog; a new game starts at the level picked.
    void askNewOrContinue(int level);
};
