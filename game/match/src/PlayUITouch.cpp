// Placing stones by tap or by drag, and the screen's buttons.

#include "board/GameGlobals.h"
#include "engine/Actions.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "match/MatchGlobals.h"
#include "match/PlayUI.h"
#include "match/PlayUIHooks.h"
#include "sound/SoundManager.h"

using namespace engine;

// Turns touches into stones and button presses into game actions. With g_fallModel nonzero, a
// touch that lands on an empty cell places a stone at once. With zero, the touch moves a preview,
// and m_pendingX and m_pendingY carry the chosen cell from checkMovePosition through onTouchEnded
// to btnCallBack, which places the stone. m_bTouchRejected carries a refusal from the start of a
// touch to its later events. Both ways of placing try a move by setting its cell in
// m_iPositionPiece, asking handCut and emptying the cell again.
bool PlayUI::isThinkRunning() const {
    const ChessRole* side = getCurChessRole();
    return side && ((side->getRoleKind() == 0 && !side->getFinishSearch()) || side->getHintAI());
}

// The null test matters to the callers: onTouchBegan uses getCurChessRole() without another test
// once this has returned true.
bool PlayUI::touchAllowed() const {
    const ChessRole* side = getCurChessRole();
    return !getGameOver() && side && side->getRoleKind() != 0;
}

bool PlayUI::onTouchBegan(Touch* touch, Event*) {
    if (m_bUndoing) return false;  // the touch is ignored
    m_bTouchRejected = false;
    if (!touchAllowed()) {
        // A refused touch still returns true, so it goes on to onTouchEnded, which closes the
        // panels; the flag keeps it from choosing a cell.
        m_bTouchRejected = true;
        return true;
    }
    if (g_fallModel != 0) {
        int x = 0, y = 0;
        // The range tests stand before the cell lookup, so m_iPositionPiece is not indexed outside
        // 0 to 14.
        if (!getRelativeBoardPos(touch->getLocation(), x, y) || x < 0 || x > 14 || y < 0 || y > 14 ||
            m_iPositionPiece[x][y] != kEmptyCell || getCurChessRole()->getHintAI()) {
            m_bTouchRejected = true;
            return true;
        }
        placeByTap(x, y);
        return true;
    }
    // The confirm button belongs to the cell of an earlier touch, so it goes away until this touch
    // ends on a permitted cell.
    m_pConfirm->setVisible(false);
    checkMovePosition(touch->getLocation());
    return true;
}

void PlayUI::placeByTap(int x, int y) {
    // handCut is asked with the stone already in its cell. The cell is emptied again whatever the
    // answer, so a refused move leaves nothing behind and drawPieces starts from an empty cell.
    m_iPositionPiece[x][y] = getPlayer() != 0 ? kBlackCell : kWhiteCell;
    const bool forbidden = handCut(x, y);
    m_iPositionPiece[x][y] = kEmptyCell;
    if (!forbidden) {
        drawPieces(x, y);
        isFallOnTheIntroduction(x, y);
    } else {
        handCutEffect();
        isFallOnTheIntroduction(x, y);
        m_bTouchRejected = true;
    }
}

void PlayUI::onTouchMoved(Touch* touch, Event*) {
    if (g_fallModel != 0 || m_bTouchRejected) return;
    const Vec2 p = touch->getLocation();
    const Vec2 local = m_pBoardLayer->convertToNodeSpace(p);
    const Size s = getBoardSize();
    if (local.x < 0 || local.y < 0 || local.x > s.width || local.y > s.height) return;
    const Vec2 moved = p - touch->getPreviousLocation();
    // A step is skipped only if it is under one unit on both axes: (0.4, 0.9) does nothing, (0.4,
    // 1.2) is followed.
    if (std::abs(moved.x) < 1 && std::abs(moved.y) < 1) return;
    checkMovePosition(p);
}

void PlayUI::checkMovePosition(const Vec2& touch) {
    m_pPreview->setVisible(true);
    int x = 0, y = 0;
    // Over a stone or off the board the pending cell stays as it was, so a drag that ends there
    // still offers the last empty cell it crossed.
    if (!getRelativeBoardPos(touch, x, y) || x < 0 || x > 14 || y < 0 || y > 14 ||
        m_iPositionPiece[x][y] != kEmptyCell) {
        return;
    }
    m_pPreview->setTexture(getPlayer() == 1 ? "playui/black.png" : "playui/white.png");
    m_pendingX = x;
    m_pendingY = y;
    // The point is asked for with y first, the reverse of the index order of m_iPositionPiece:
    // cell [3][7] is passed as (7, 3).
    const Vec2 centre = getPointByXY(y, x);
    m_pGuideH->setVisible(true);
    m_pGuideV->setVisible(true);
    m_pHalo->setVisible(true);
    m_pConfirm->setVisible(false);
    m_pGuideH->setPositionY(centre.y);
    m_pGuideV->setPositionX(centre.x);
    m_pHalo->setPosition(centre);
    m_pPreview->setPosition(centre);
}

void PlayUI::onTouchEnded(Touch*, Event*) {
    // In this mode onTouchBegan has already dealt with the stone, so the release only closes
    // panels.
    if (g_fallModel != 0) {
        closePanels();
        return;
    }
    if (m_bTouchRejected) {
        closePanels();
        return;
    }
    const int x = m_pendingX, y = m_pendingY;
    // The pending cell is not reset after use, so a touch that found no new empty cell can end on
    // one taken since. The preview that checkMovePosition showed is then hidden again.
    if (m_iPositionPiece[x][y] != kEmptyCell) {
        m_pPreview->setVisible(false);
        return;
    }
    if (getCurChessRole()->getHintAI()) return;
    m_iPositionPiece[x][y] = getPlayer() != 0 ? kBlackCell : kWhiteCell;
    const bool forbidden = handCut(x, y);
    m_iPositionPiece[x][y] = kEmptyCell;
    if (forbidden) {
        handCutEffect();
        isFallOnTheIntroduction(x, y);
        return;
    }
    // checkMovePosition shows the halo when it accepts a cell, so a hidden halo means there is no
    // choice to confirm. The button sits 50 units above the cell's centre.
    if (m_pHalo->isVisible()) {
        m_pGuideH->setVisible(false);
        m_pGuideV->setVisible(false);
        m_pHalo->setPosition(getPointByXY(y, x));
        m_pConfirm->setPosition(getPointByXY(y, x) + Vec2(0, 50));
        m_pConfirm->setVisible(true);
    }
    if (!isFallOnTheIntroduction(x, y)) closePanels();
}

void PlayUI::btnCallBack(Ref*, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    // The turn or the cell may have changed since the release, so both are tested again. handCut
    // is not asked again, because onTouchEnded shows the button only for a cell that passed it.
    if (!touchAllowed() || m_iPositionPiece[m_pendingX][m_pendingY] != kEmptyCell) {
        m_pConfirm->setVisible(false);
        return;
    }
    drawPieces(m_pendingX, m_pendingY);
    m_pGuideH->setVisible(false);
    m_pGuideV->setVisible(false);
    m_pHalo->setVisible(false);
    m_pConfirm->setVisible(false);
}

void PlayUI::closePanels() {
    m_bSoundPanel = false;
    if (auto* panel = ui::Helper::seekWidgetByTag(m_pContainer, kSoundPanel)) panel->setVisible(false);
    if (auto* notice = ui::Helper::seekWidgetByTag(m_pContainer, kNoticePanel)) notice->setVisible(false);
}

void PlayUI::handCutEffect() {
    auto stamp = Sprite::create("playui/handcut.png");
    stamp->setName("img_handcut");
    stamp->setPosition(368, 564);
    addChild(stamp, 100);
    // The steps last 0.3 + 0.5 + 0.5 = 1.3 seconds, then RemoveSelf takes the stamp off the
    // screen, so no pointer to it has to be kept.
    stamp->runAction(Sequence::create({ScaleTo::create(0.3f, 0.55f), DelayTime::create(0.5f),
                                       FadeOut::create(0.5f), RemoveSelf::create()}));
}

void PlayUI::isTopButtonCanClik(bool enabled) { m_bTopEnabled = enabled; }

void PlayUI::touchPauseBtn(Ref* sender, ui::TouchEventType type) {
    // The sound comes on press, ahead of the m_bTopEnabled test, so a locked button is still
    // heard.
    if (type == ui::TouchEventType::BEGAN) SoundManager::getInstance()->playEffectBtn1();
    if (type != ui::TouchEventType::ENDED) return;
    const int tag = static_cast<Node*>(sender)->getTag();
    // The lock covers the tags from kMenu to kShare inclusive; a new button with a tag in that
    // range is locked along with them.
    const bool topBar = tag >= kMenu && tag <= kShare;
    if (topBar && !m_bTopEnabled) return;
    switch (tag) {
        case kBack:
            setInPlayUI(false);
            onKeyBackOrBtnBack();
            break;
        case kMenu:
            setInPlayUI(false);
            playui_hooks::openMenu(*this);
            break;
        case kReplay:
            hideDragPieces();
            replayGame();
            break;
        case kUndo:
            if (!getWhiteRole()->getHintAI() && !getBlackRole()->getHintAI() &&
                getCurChessRole()->getRoleKind() == 1 && !m_bUndoing) {
                undoPiece(false);
            }
            break;
        case kHint:
            hideDragPieces();
            if (g_nPlayModel == 2) {
                setNuberVisabel(true);
            } else if (!getWhiteRole()->getHintAI() && !getBlackRole()->getHintAI() &&
                       getCurChessRole()->getRoleKind() == 1 && !m_bUndoing && !getGameOver()) {
                getCurChessRole()->hintToFall();
            }
            break;
        case kSound: {
            m_bSoundPanel = !m_bSoundPanel;
            if (auto* panel = ui::Helper::seekWidgetByTag(m_pContainer, kSoundPanel)) {
                panel->setVisible(m_bSoundPanel);
            }
            break;
        }
        case kShare:
            hideDragPieces();
            setInPlayUI(false);
            playui_hooks::openSharePage(*this);
            break;
        case kNoticeConfirm: {
            auto* box = dynamic_cast<ui::CheckBox*>(ui::Helper::seekWidgetByTag(m_pContainer, kNoticeCheck));
            // Only confirming with the box ticked sets the flag; kNoticeClose hides the panel and
            // leaves the flag alone.
            if (box && box->isSelected()) g_bFallModeNotice = true;
            if (auto* notice = ui::Helper::seekWidgetByTag(m_pContainer, kNoticePanel)) notice->setVisible(false);
            break;
        }
        case kNoticeClose:
            if (auto* notice = ui::Helper::seekWidgetByTag(m_pContainer, kNoticePanel)) notice->setVisible(false);
            break;
        default: break;
    }
}

void PlayUI::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::Back && code != KeyCode::Backspace) return;
    if (!getInPlayUI()) return;
    if (g_nPlayModel == 2) setInPlayUI(false);
    onKeyBackOrBtnBack();
}
