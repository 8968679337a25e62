/*
 * Wraps a match screen in a scene and passes the app's moves to the background and back on to it.
 * Both ways of creating a scene go through makeScene and differ only in how the screen is made.
 * The free functions start a match by type or put up the dialog that asks first.
 */
#include "match/PlayGobangScene.h"

#include "ai/AIGlobals.h"
#include "board/GameGlobals.h"
#include "engine/Director.h"
#include "match/MatchGlobals.h"
#include "match/NewGameOrContine.h"
#include "match/PlayUI.h"
#include "match/PlayUIHooks.h"
#include "match/SaveFileManager.h"

using namespace engine;

namespace {
RefPtr<PlayGobangScene> makeScene(RefPtr<PlayUI> screen) {
    auto scene = makeRef<PlayGobangScene>();
    scene->init();
    scene->setTag(PlayGobangScene::kSceneTag);
    scene->setName("PlayGobangScene");
    // getPlayUI finds the screen again by this tag.
    scene->addChild(screen, 0, PlayGobangScene::kPlayUITag);
    return scene;
}
}  // namespace

RefPtr<PlayGobangScene> PlayGobangScene::createScene() { return makeScene(PlayUI::create()); }

RefPtr<PlayGobangScene> PlayGobangScene::createSceneByChanllege(const std::string& puzzleFile) {
    return makeScene(PlayUI::createWithFile(puzzleFile));
}

PlayUI* PlayGobangScene::getPlayUI() const { return dynamic_cast<PlayUI*>(getChildByTag(kPlayUITag)); }

// The settings are saved even without a match screen. The match is saved before the hook is told
// that it was left.
void PlayGobangScene::EnterBackGround() {
    SaveFileManager::getInstance()->saveValueToXML();
    if (PlayUI* screen = getPlayUI()) {
        screen->savePlayInfo();
        if (screen->getFirstStatis()) playui_hooks::matchLeft(*screen);
    }
}

void PlayGobangScene::EnterForeGround() {
    if (PlayUI* screen = getPlayUI(); screen && screen->getFirstStatis()) {
        playui_hooks::matchResumedFromBackground(*screen);
    }
}

// Types other than 1 and 2 leave the current scene as it is.
void newPlayGame(int type, const std::string& puzzleFile) {
    auto* director = Director::getInstance();
    if (type == 1) {
        director->replaceScene(PlayGobangScene::createScene());
    } else if (type == 2) {
        director->replaceScene(PlayGobangScene::createSceneByChanllege(puzzleFile));
    }
}

void gameNewOrLast(Node* layer) {
    // The high order draws the dialog above the layer's other children with lower ones.
    if (layer) layer->addChild(NewGameOrContine::create(NewGameOrContine::kLayout, layer), 100);
}
