#pragma once
// The first-start guide: a full-screen slide show of the guide pictures with
// a skip button; either way the player then lands in the mode hub.

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class NewLayer : public engine::Layer {
public:
    static constexpr const char* kName = "NewLayer";
    static engine::RefPtr<NewLayer> create();
    bool init() override;

    void guideCallBack();
    void touchBtnBack(engine::Ref* sender, engine::ui::TouchEventType type);

private:
    void leaveToHub();
    bool leaving_ = false;
};
