/*
 * Runs the result dialog of a finished match: its pictures, its time and step texts and its
 * buttons. The result travels as the dialog's model, so init can already decide from it whether
 * the next button works or is hidden. Pictures and texts are filled in by separate calls on the
 * created dialog. Every button ends in touchPauseBtn, which replays on the owner's match screen,
 * goes on to the next game, or changes scene.
 */
#include "match/GameOverLayer.h"

#include "app/CStartScene.h"
#include "board/GameGlobals.h"
#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "match/CFivaraGobangScene.h"
#include "match/MatchScreenAccess.h"
#include "match/PlayUI.h"
#include "match/PuzzleHooks.h"
#include "match/SaveFileManager.h"

using namespace engine;

namespace {
constexpr Color4B kTextColour{81, 45, 13, 255};

// A null widget or one of another type fails the cast and is skipped, so the same calls serve
// layouts that lack some of the widgets.
void setImage(ui::Widget* w, const char* file) {
    if (auto* image = dynamic_cast<ui::ImageView*>(w)) image->loadTexture(file);
}
void setText(ui::Widget* w, const std::string& text) {
    if (auto* label = dynamic_cast<ui::Text*>(w)) {
        label->setString(text);
        label->setTextColor(kTextColour);
    }
}
}  // namespace

// Puzzle numbers count within one collection: under rank 10, number 28 is the last and 27 still
// has a successor. An unlisted rank has no last puzzle.
bool isLastPuzzleOfCollection(int heroRank, int puzzleNumber) {
    switch (heroRank) {
        case 8:
            return puzzleNumber == 9;
        case 9:
            return puzzleNumber == 8;
        case 10:
            return puzzleNumber == 28;
        case 11:
            return puzzleNumber == 57;
        default:
            return false;
    }
}

RefPtr<GameOverLayer> GameOverLayer::create(const std::string& layoutFile, Node* owner,
                                            int result) {
    return createModelLayer<GameOverLayer>(layoutFile, owner, result);
}

bool GameOverLayer::init(ui::Widget* layout) {
    setName(kName);
    if (PlayUI* screen = matchScreenOf(getOwner())) screen->setInPlayUI(false);
    const Handler handler = [this](Ref* s, ui::TouchEventType t) { touchPauseBtn(s, t); };
    connect(kAgain, handler);
    connect(kHome, handler);
    if (ui::Widget* back = ui::Helper::seekWidgetByName(layout, kReturnName)) {
        // This button is found by name, and touchPauseBtn chooses by tag, so it needs the tag
        // before it can be told apart.
        back->setTag(kReturn);
        back->addTouchEventListener(handler);
    }
    setUpNextButton();
    return true;
}

void GameOverLayer::setUpNextButton() {
    ui::Widget* next = widget(kNext);
    if (!next) return;  // only the layouts of a win have one
    const int result = getModel();
    if (result == 1 && !g_bCanjuPass) {
        next->addTouchEventListener([this](Ref* s, ui::TouchEventType t) { touchPauseBtn(s, t); });
        if (auto* button = dynamic_cast<ui::Button*>(next); button && g_nPlayModel != 2) {
            button->loadTextureNormal("gameover/highlevel.png");
            button->loadTexturePressed("gameover/highlevel_press.png");
        }
    }
    const bool lastPuzzle =
        g_nPlayModel == 2 &&
        isLastPuzzleOfCollection(g_nHeroRank,
                                 SaveFileManager::getInstance()->getStIntModelBigSmall().small);
    // Three separate reasons hide the button: a two-player match that is not a draw, the last
    // puzzle while g_bCanjuPass is false, or g_bOrdinaryPass in any mode. For example, puzzle 57
    // under rank 11 hides it unless g_bCanjuPass is set.
    const bool hidden =
        (g_nPlayModel == 1 && result != 2) || (lastPuzzle && !g_bCanjuPass) || g_bOrdinaryPass;
    if (!hidden) return;
    next->setVisible(false);
    if (ui::Widget* home = widget(kHome)) {
        // The home button moves into the place left free, so the layout shows no gap.
        home->setPosition(next->getPosition());
        home->setVisible(true);
    }
}

void GameOverLayer::setStepAndTimeTextLabel(const std::string& time, int steps) {
    setText(widget(kTimeText), time);
    setText(widget(kStepText), std::to_string(steps));
}

// The player matters only for a win in play model 1, where the title names the winning colour: 1
// is black, anything else white. An unknown result leaves the layout's own pictures.
void GameOverLayer::setWinImage(int result, int player) {
    switch (result) {
        case 0:
            setImage(widget(kTitle), "gameover/fail.png");
            setImage(widget(kPicture), "gameover/kuzhi.png");
            break;
        case 1:
            if (g_nPlayModel == 1) {
                setImage(widget(kTitle),
                         player == 1 ? "gameover/blk_win.png" : "gameover/wht_win.png");
            } else {
                setImage(widget(kTitle), "gameover/win.png");
            }
            setImage(widget(kPicture), "gameover/taohua.png");
            setImage(widget(kPicture2), "gameover/taohua1.png");
            break;
        case 2:
            setImage(widget(kTitle), "gameover/same.png");
            break;
        default:
            break;
    }
}

void GameOverLayer::touchPauseBtn(Ref* sender, ui::TouchEventType type) {
    if (!isButtonRelease(type)) return;
    // Fetched before the switch because close detaches this dialog; after it, the branches use no
    // members.
    PlayUI* screen = matchScreenOf(getOwner());
    switch (static_cast<Node*>(sender)->getTag()) {
        case kAgain:
            if (screen) screen->replayGame();
            close();
            break;
        case kHome:
            Director::getInstance()->replaceScene(CStartScene::create());
            break;
        case kReturn:
            close();
            returnToHubFromMatch();
            break;
        case kNext:
            if (screen) screen->replayHighGame();
            close();
            break;
        default:
            break;
    }
}
