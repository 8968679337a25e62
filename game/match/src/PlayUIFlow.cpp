// The course of a match: setting up, turns, undo, the end, replay, leaving.

#include "ai/AIGlobals.h"
#include "board/GameGlobals.h"
#include "bridge/PlatformBridge.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "match/MatchGlobals.h"
#include "match/PlayUI.h"
#include "match/PlayUIHooks.h"
#include "match/PuzzleGlobals.h"
#include "match/SaveFileManager.h"
#include "sound/SoundManager.h"

using namespace engine;

namespace {
constexpr float kUndoGapSeconds = 0.5f;
constexpr const char* kUndoKey = "undoSecondStone";
}  // namespace

void PlayUI::initMemberValue() {
    resetBoardState();
    g_bOrdinaryPass = false;
    g_bCanjuPass = false;
    m_fTime = 0;
    m_bUndoing = false;
    unschedule(kUndoKey);
    g_bExitThread = false;
    m_bSoundPanel = false;
    m_bTouchRejected = false;
    m_bNumbersVisible = false;
    m_bIntroduction = false;
    m_bIntroduction2 = false;
    setInPlayUI(true);
    m_pendingX = m_pendingY = 0;
    m_bEndRestored = false;
    m_bReplayPending = false;
    bool resumed = false;
    if (!g_bNewGame) {
        using MatchLoad = SaveFileManager::MatchLoad;
        resumed = SaveFileManager::getInstance()->restoreChessDataFile(this) == MatchLoad::Applied;
        if (resumed) {
            resumeChessPiece();
            setLastSelSprite();
            if (g_nPlayModel == 2) isNumberVisabelInCanju();
            // Its result was counted when it ended.
            m_bEndRestored = getGameOver();
        }
    }
    // Nothing to resume (no save, or a damaged one kept aside): a puzzle
    // starts anew from its file.
    if (!resumed && g_nPlayModel == 2) readChessDataFromFile(m_strFile.c_str());
    // The last-move mark belongs to moves: a puzzle's given stones get none.
    if (getRegretStack().empty()) m_pSelSprite->setVisible(false);
    SaveFileManager::getInstance()->setOperator(false);
    setNuberVisabel(m_bNumbersVisible);
    if (g_nPlayModel == 2) {
        m_pWhite->setAILevel(7);
        m_pBlack->setAILevel(7);
        SaveFileManager::getInstance()->saveInfoToDataFile(0);
    }
    setGameTime(0);
}

void PlayUI::startToFallChess() {
    if (g_nPlayModel == 0 && g_bNewGame) {
        getCurChessRole()->setRoleKind(g_nFirstPlayer);
        getOppChessRole()->setRoleKind(g_nFirstPlayer == 1 ? 0 : 1);
    } else if (g_nPlayModel == 1) {
        m_pWhite->setRoleKind(1);
        m_pBlack->setRoleKind(1);
    } else if (g_nPlayModel == 2) {
        m_pBlack->setRoleKind(1);
        m_pWhite->setRoleKind(0);
    }
    changePlayIcon();
    if (getGameOver()) {
        RoleGameOver(getWin());
    } else {
        getCurChessRole()->movePiece();
    }
}

void PlayUI::changePlayIcon() {
    if (auto* turn = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByTag(m_pContainer, kTurnPicture))) {
        turn->loadTexture(getPlayer() == 1 ? "playui/black_img.png" : "playui/white_img.png");
    }
    if (getCurChessRole()->getRoleKind() == 1) {
        stopClockAction();
    } else {
        runClockAction();
    }
}

void PlayUI::runClockAction() {
    if (auto* thinking = ui::Helper::seekWidgetByTag(m_pContainer, kThinking)) thinking->setVisible(true);
}

void PlayUI::stopClockAction() {
    if (auto* thinking = ui::Helper::seekWidgetByTag(m_pContainer, kThinking)) thinking->setVisible(false);
}

void PlayUI::changeRole() {
    if (g_nPlayModel == 0) {
        g_nFirstPlayer = g_nFirstPlayer == 1 ? 0 : 1;
        getCurChessRole()->setRoleKind(g_nFirstPlayer);
        getOppChessRole()->setRoleKind(g_nFirstPlayer == 1 ? 0 : 1);
    }
    changePlayIcon();
}

void PlayUI::undoPiece(bool fromResultDialog) {
    if (fromResultDialog) resume();
    setGameOver(false);
    if (getRegretStack().size() < 2) return;
    m_bUndoing = true;
    const STC_REGRET first = getRegretStack().back();
    m_pBoardLayer->removeChildByTag(stoneTag(first.col, first.row));
    setPieceNoneAndePopStack(first.col, first.row);
    hideDragPieces();
    // The second stone goes half a second after the first, so the player sees both.
    scheduleOnce([this](float) { finishUndo(); }, kUndoGapSeconds, kUndoKey);
    ChessRole* side = getCurChessRole();
    side->setCurStep(std::max(0, side->getCurStep() - 1));
}

void PlayUI::finishUndo() {
    if (getRegretStack().empty()) {
        m_bUndoing = false;
        return;
    }
    const STC_REGRET second = getRegretStack().back();
    setPieceNoneAndePopStack(second.col, second.row);
    m_pBoardLayer->removeChildByTag(stoneTag(second.col, second.row));
    savePlayInfo();
    m_bUndoing = false;
}

void PlayUI::replayGame() {
    if (isThinkRunning()) {
        // The think reads the board: update replays once it is over.
        m_bReplayPending = true;
        return;
    }
    replayNow();
}

void PlayUI::replayNow() {
    g_bNewGame = true;
    SaveFileManager::getInstance()->removeChessDataFile(getCanjuModelName());
    clearPiece();
    if (g_nPlayModel != 2) {
        createSides();
        if (g_nPlayModel == 1) {
            m_pWhite->setRoleKind(1);
            m_pBlack->setRoleKind(1);
        }
        initMemberValue();
        changeRole();
    } else {
        m_pWhite->setCurStep(0);
        m_pBlack->setCurStep(0);
        initMemberValue();
    }
    m_pSelSprite->setVisible(false);
    showFreshMatch();
}

void PlayUI::showFreshMatch() {
    setGameTime(0);
    if (g_nPlayModel == 2) introductionDesc();
    changePlayIcon();
}

void PlayUI::replayHighGame() {
    g_bNewGame = true;
    if (g_nPlayModel != 2) {
        g_nLevel = std::min(g_nLevel + 1, 7);
        refreshLevelPicture();
        replayGame();
    } else {
        const std::string next = SaveFileManager::getInstance()->getNextFileFromCurData(this);
        if (next.empty()) return;
        m_strFile = next;
        clearPiece();
        m_pWhite->setCurStep(0);
        m_pBlack->setCurStep(0);
        initMemberValue();
        m_pSelSprite->setVisible(false);
    }
    showFreshMatch();
}

void PlayUI::GameOver(int result) {
    stopClockAction();  // a draw, or after the blink of a five
    isTopButtonCanClik(true);
    setGameOver(true);
    if (result == 2) {
        RoleGameOver(2);
        return;
    }
    playui_hooks::openKillDialog(*this, result);
}

void PlayUI::RoleGameOver(int result) {
    stopClockAction();  // also a finished match restored with the computer to move
    setGameOver(true);
    setWin(result);
    auto* saves = SaveFileManager::getInstance();
    // A finished match restored from a save shows its end again, but its
    // result was counted when it ended.
    const bool counted = m_bEndRestored;
    m_bEndRestored = false;
    if (!counted) {
        if (g_nPlayModel == 0) saves->saveHeroRankInfo(g_nLevel, result);
        if (g_nPlayModel == 2) saves->saveHeroRankInfo(g_nHeroRank, result);
    }
    saves->removeChessDataFile(getCanjuModelName());
    if (!counted && g_nPlayModel == 2 && (result == 1 || result == 2)) {
        saves->saveInfoToDataFile(result);
    }
    g_bNewGame = true;
    saves->setOperator(false);
    if (!counted && m_bFirstStatis) playui_hooks::matchOver(*this, result);
    const char* sound = result == 1   ? "sound/effect/gamewin.mp3"
                        : result == 2 ? "sound/effect/gamedraw.mp3"
                                      : "sound/effect/gameover.mp3";
    SoundManager::getInstance()->playEffect(sound);
    gameOverAfterComment();
    TavrinAd::showInterstitial(2);
}

void PlayUI::gameOverAfterComment() {
    const int result = getWin();
    std::string layout = result == 1   ? "gameover/gameover_canju_win.json"
                         : result == 0 ? "gameover/gameover_lose.json"
                                       : "gameover/gameover_draw.json";
    if (g_bCanjuPass) layout = "gameover/gameover_canju_pass.json";
    playui_hooks::openResultScreen(*this, result, layout);
}

void PlayUI::onKeyBackOrBtnBack() {
    if (isThinkRunning()) {
        g_bExitThread = true;  // update leaves once the think is over
        return;
    }
    Director::getInstance()->setAnimationInterval(1.0 / 60);
    playui_hooks::leaveToHub(*this);
}

void PlayUI::blinkFiveChessAction(std::vector<int> tags) {
    // The five ends the match: nobody thinks any more, even when the
    // computer made it (its turn never passes, so no side stops the indicator).
    stopClockAction();
    isTopButtonCanClik(false);
    // The match ends when the last blink has finished. The count belongs to
    // this animation: a line of six or more stones blinks more than six
    // times, which a shared count of six would carry into the next match.
    std::vector<Node*> blinking;
    for (int tag : tags) {
        if (Node* stone = m_pBoardLayer->getChildByTag(tag)) blinking.push_back(stone);
    }
    blinking.push_back(m_pPreview.get());
    m_nBlinksLeft = static_cast<int>(blinking.size());
    for (Node* node : blinking) {
        node->runAction(Sequence::create({Blink::create(0.7f, 3), CallFunc::create([this] { blinkDone(); })}));
    }
}

void PlayUI::blinkDone() {
    if (m_nBlinksLeft <= 0) return;
    if (--m_nBlinksLeft == 0) GameOver(getWin());
}
