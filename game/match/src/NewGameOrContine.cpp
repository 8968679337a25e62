/*
 * Lets the player go on with the last match or begin a new one. The answer is left in g_bNewGame
 * before the next scene is created, and g_nPlayModel decides how that scene is made. In mode 2 the
 * puzzle file comes from the owner, which is hidden as the scene changes.
 */
#include "match/NewGameOrContine.h"

#include "board/GameGlobals.h"
#include "engine/Director.h"
#include "match/MatchGlobals.h"
#include "match/PlayGobangScene.h"
#include "match/PuzzleHooks.h"

using namespace engine;

RefPtr<NewGameOrContine> NewGameOrContine::create(const std::string& layoutFile, Node* owner) {
    return createModelLayer<NewGameOrContine>(layoutFile, owner);
}

bool NewGameOrContine::init(ui::Widget*) {
    setName(kName);
    const Handler handler = [this](Ref* s, ui::TouchEventType t) { touchPauseBtn(s, t); };
    connect(kContinue, handler);
    connect(kNew, handler);
    return true;
}

// Gives an empty string when there is no owner or when it carries no puzzle file.
std::string NewGameOrContine::ownerPuzzleFile() const {
    const auto* carrier = dynamic_cast<const PuzzleFileCarrier*>(getOwner());
    return carrier ? carrier->getChanllegeFileSrc() : std::string();
}

void NewGameOrContine::hideOwner() {
    if (getOwner()) getOwner()->setVisible(false);
}

void NewGameOrContine::openMatchScene() {
    removeAllChildren();
    Director::getInstance()->replaceScene(PlayGobangScene::createScene());
}

void NewGameOrContine::touchPauseBtn(Ref* sender, ui::TouchEventType type) {
    if (!isButtonRelease(type)) return;
    auto* director = Director::getInstance();
    switch (static_cast<Node*>(sender)->getTag()) {
        case kContinue:
            g_bNewGame = false;
            if (g_nPlayModel != 2) {
                openMatchScene();
            } else {
                const std::string file = ownerPuzzleFile();
                hideOwner();
                // Set before the scene is created, so the flag is already in place while the match
                // screen is being built.
                g_bGoonGame = true;
                director->replaceScene(PlayGobangScene::createSceneByChanllege(file));
            }
            break;
        case kNew:
            g_bNewGame = true;
            // In mode 0 the model number is the picked level. With level 3 the match opens at
            // once; with 0 no level is known yet and the dialog just closes.
            if (g_nPlayModel == 0 && getModel() != 0) {
                g_nLevel = getModel();  // the level just picked
                openMatchScene();
            } else if (g_nPlayModel == 0) {
                close();  // the level choice below starts the new match
            } else {
                const std::string file = ownerPuzzleFile();
                hideOwner();
                // The file matters in mode 2 only; for mode 1 newPlayGame ignores it.
                newPlayGame(g_nPlayModel, file);
            }
            break;
        default:
            break;
    }
}
