#pragma once
// The mode hub layer: the mode buttons, the hub's background, the back key.

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class FivaraGobang : public engine::LayerColor {
public:
    static constexpr const char* kName = "FivaraGobang";
    static engine::RefPtr<FivaraGobang> create();
    FivaraGobang();
    bool init() override;

    void touchButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void onKeyReleased(engine::KeyCode code, engine::Event* event);

private:
    void initUI();
    engine::RefPtr<engine::ui::Widget> root_;
};
