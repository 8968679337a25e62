// The match screen's hand-overs to the dialogs, the hub and the statistics.

#include "match/PlayUIHooks.h"

#include "app/CStartScene.h"
#include "board/GameGlobals.h"
#include "engine/Director.h"
#include "match/CFivaraGobangScene.h"
#include "match/PlayUI.h"

namespace playui_hooks {

void matchEntered(PlayUI&) {}
void matchLeft(PlayUI&) {}
void matchResumedFromBackground(PlayUI&) {}
void matchOver(PlayUI&, int) {}

void openKillDialog(PlayUI& screen, int result) { screen.RoleGameOver(result); }
void openResultScreen(PlayUI&, int, const std::string&) {}
void openMenu(PlayUI& screen) { screen.setInPlayUI(true); }
void openSharePage(PlayUI& screen) { screen.setInPlayUI(true); }

void leaveToHub(PlayUI&) {
    engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(g_nPlayModel == 0));
}

}  // namespace playui_hooks
