#pragma once
// The scene of a local match: tag 1, holding its PlayUI as child tag 0.

#include <string>

#include "app/CBaseScene.h"

class PlayUI;

class PlayGobangScene : public CBaseScene {
public:
    static constexpr int kSceneTag = 1;
    static constexpr int kPlayUITag = 0;

    static engine::RefPtr<PlayGobangScene> createScene();
    static engine::RefPtr<PlayGobangScene> createSceneByChanllege(const std::string& puzzleFile);

    PlayUI* getPlayUI() const;
    void EnterBackGround() override;
    void EnterForeGround() override;
};

// Starts a local match directly: type 1 a new match scene with both sides
// human, type 2 a puzzle match scene for the file; other types do nothing.
void newPlayGame(int type, const std::string& puzzleFile);
// Adds the new-or-continue dialog to a layer at depth 100.
void gameNewOrLast(engine::Node* layer);
