#pragma once
// The mode hub scene: the screen from which every local and online mode is
// entered. Its own key handler does nothing; the hub layer takes the back key.

#include "app/CBaseScene.h"

class CFivaraGobangScene : public CBaseScene {
public:
    // With openLevelChoice, the level choice opens above the hub at once.
    static engine::RefPtr<CFivaraGobangScene> create(bool openLevelChoice);
    bool init(bool openLevelChoice);
};
