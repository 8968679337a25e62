#pragma once
// The start scene: the start screen and its back key (the exit prompt).

#include "app/CBaseScene.h"

class CStartScene : public CBaseScene {
public:
    static engine::RefPtr<CStartScene> create();
    bool init() override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
};
