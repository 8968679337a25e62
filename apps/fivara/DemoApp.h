#pragma once
// A small scene that shows the engine working before the game's own screens
// exist: a board to place stones on, a button, a counter and an animation.

#include "engine/Application.h"

namespace fivara {

class DemoApp : public engine::AppDelegate {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace fivara
