#pragma once
// The base of every scene of the game: hooks for going to the background,
// coming back, and released keys.

#include "engine/Events.h"
#include "engine/Scene.h"

class CBaseScene : public engine::Scene {
public:
    static engine::RefPtr<CBaseScene> create();
    bool init() override;

    virtual void EnterBackGround() {}
    virtual void EnterForeGround() {}
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
};
