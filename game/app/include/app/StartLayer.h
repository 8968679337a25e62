#pragma once
// The start screen: the main button into the game, the maker's buttons, and
// the first-start guide on the very first press.

#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class StartLayer : public engine::Layer {
public:
    static engine::RefPtr<StartLayer> create();
    bool init() override;
    void onEnter() override;

    void btnCallBack(engine::Ref* sender, engine::ui::TouchEventType type);
    // Follows a launch intent (a link the game was opened with) into the hub.
    void autoEnter(float dt);

private:
    engine::RefPtr<engine::ui::Widget> root_;
};
