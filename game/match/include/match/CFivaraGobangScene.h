#pragma once
// The mode hub scene: the screen from which every local and online mode is
// entered. Its own key handler does nothing; the hub layer takes the back key.

#include "app/CBaseScene.h"

class FivaraGobang;

class CFivaraGobangScene : public CBaseScene {
  public:
    static constexpr const char* kName = "CFivaraGobangScene";

    // With openLevelChoice, the level choice opens above the hub at once.
    static engine::RefPtr<CFivaraGobangScene> create(bool openLevelChoice);
    bool init(bool openLevelChoice);

    FivaraGobang* getHub() const { return hub_; }

  private:
    FivaraGobang* hub_ = nullptr;  // a child of the scene
};

// Leaves a local match for the hub: against the computer with the level
// choice open on it, in a puzzle with the set-up dialog and the collection
// just played reopened, with two players the hub alone.
void returnToHubFromMatch();
