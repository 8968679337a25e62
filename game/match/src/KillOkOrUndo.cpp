/*
 * Asks at the end of a match whether to accept the result or take the move back. Opening it marks
 * the screen as not in play; confirming hands the stored result to the screen, while undoing
 * restores the turn and resumes play. setBtn has to store the result before the player can
 * confirm.
 */
#include "match/KillOkOrUndo.h"

#include "engine/ui/Button.h"
#include "match/MatchScreenAccess.h"
#include "match/PlayUI.h"

using namespace engine;

namespace {
constexpr float kWinConfirmShift = 150;
}

RefPtr<KillOkOrUndo> KillOkOrUndo::create(const std::string& layoutFile, Node* owner) {
    return createModelLayer<KillOkOrUndo>(layoutFile, owner);
}

bool KillOkOrUndo::init(ui::Widget*) {
    setName(kName);
    if (PlayUI* screen = matchScreenOf(getOwner())) screen->setInPlayUI(false);
    const Handler handler = [this](Ref* s, ui::TouchEventType t) { touchPauseBtn(s, t); };
    connect(kConfirm, handler);
    connect(kUndo, handler);
    return true;
}

// Call once per dialog: for result 1 the confirm button moves left from where it stands, so a
// second call would move it another 150.
void KillOkOrUndo::setBtn(int result) {
    setModel(result);
    if (result != 1) return;
    if (ui::Widget* undo = widget(kUndo)) undo->setVisible(false);
    if (auto* confirm = dynamic_cast<ui::Button*>(widget(kConfirm))) {
        confirm->setPositionX(confirm->getPositionX() - kWinConfirmShift);
        confirm->loadTextureNormal("gameover/ok.png");
        confirm->loadTexturePressed("gameover/ok_press.png");
    }
}

void KillOkOrUndo::touchPauseBtn(Ref* sender, ui::TouchEventType type) {
    if (!isButtonRelease(type)) return;
    PlayUI* screen = matchScreenOf(getOwner());
    if (!screen) return;
    switch (static_cast<Node*>(sender)->getTag()) {
        case kConfirm:
            screen->RoleGameOver(getModel());
            close();
            break;
        case kUndo:
            // 1 - player swaps sides 0 and 1. The icon is refreshed after both the turn and the
            // board have changed.
            screen->setPlayer(1 - screen->getPlayer());
            screen->undoPiece(true);
            screen->changePlayIcon();
            // Play goes on, so the back key is honoured again.
            screen->setInPlayUI(true);
            close();
            break;
        default:
            break;
    }
}
