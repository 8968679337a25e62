// The clock, the saved snapshot, names, and the state lines for scripts.

#include <cstdio>

#include "board/BoardString.h"
#include "board/GameGlobals.h"
#include "engine/StateProbe.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextAtlas.h"
#include "match/PlayInfoCodec.h"
#include "match/PlayUI.h"
#include "match/PuzzleGlobals.h"
#include "match/SaveFileManager.h"
#include "puzzle/ChallengeModel.h"

using namespace engine;

namespace {
// "%d" from 10 up, "0%d" below.
std::string twoDigits(int value) {
    // The longest int takes 11 characters; with the leading zero and the terminator that is 13, so
    // 16 is enough.
    char text[16];
    std::snprintf(text, sizeof text, value >= 10 ? "%d" : "0%d", value);
    return text;
}
}  // namespace

// This adds to the clock and does not set it. A call with 0 just redraws the digits, which is how
// a restored time first appears. At 125.7 seconds the widgets show 02 and 05.
void PlayUI::setGameTime(float seconds) {
    m_fTime += seconds;
    const int whole = static_cast<int>(m_fTime);
    if (auto* minutes = dynamic_cast<ui::TextAtlas*>(ui::Helper::seekWidgetByTag(m_pContainer, kMinutes))) {
        minutes->setString(twoDigits(whole / 60));
    }
    if (auto* secs = dynamic_cast<ui::TextAtlas*>(ui::Helper::seekWidgetByTag(m_pContainer, kSeconds))) {
        secs->setString(twoDigits(whole % 60));
    }
}

// Minutes are not folded into hours: 3725 seconds gives 62:05.
std::string PlayUI::getStringTime(float seconds) const {
    const int whole = static_cast<int>(seconds);
    return twoDigits(whole / 60) + ":" + twoDigits(whole % 60);
}

void PlayUI::savePlayInfo() { SaveFileManager::getInstance()->saveChessDataFile(); }

// Takes the snapshot that setPlayInfo reads back, so a field added to one needs its match in the
// other. Both sides must exist.
void PlayUI::getPlayInfo(_st_play_info& info) const {
    // Starting from a default value keeps old contents of the caller's struct out of the save,
    // including the level, which is filled in only for mode 0.
    info = _st_play_info{};
    info.time = m_fTime;
    info.numbersVisible = m_bNumbersVisible;
    info.introduction = m_bIntroduction;
    info.introduction2 = m_bIntroduction2;
    info.gameOver = getGameOver();
    info.result = getWin();
    info.player = getPlayer();
    for (int x = 0; x < kBoardSize; ++x) {
        // The board is flattened column by column. With 15 cells a side, the centre (7, 7) lands
        // at index 7 * 15 + 7 = 112. setPlayInfo uses the same formula, and changing one alone
        // would transpose or scramble saved boards.
        for (int y = 0; y < kBoardSize; ++y) info.cells[x * kBoardSize + y] = m_iPositionPiece[x][y];
    }
    m_pWhite->getRoleInfo(info.white);
    m_pBlack->getRoleInfo(info.black);
    copyNewestMoves(getRegretStack(), info);
    // The shared level also holds the puzzle collection last opened: the
    // save keeps the level its match is played at.
    if (g_nPlayModel == 0) info.level = g_nLevel;
}

// Restores data without drawing any stones: initMemberValue follows it with resumeChessPiece and
// setLastSelSprite. The sides must have been created already, as their saved state is written into
// them.
void PlayUI::setPlayInfo(const _st_play_info& info) {
    m_fTime = info.time;
    m_bNumbersVisible = info.numbersVisible;
    m_bIntroduction = info.introduction;
    m_bIntroduction2 = info.introduction2;
    setGameOver(info.gameOver);
    setWin(info.result);
    // Any nonzero value becomes 1, because getCurChessRole compares with exactly 1 while
    // drawPieces tests for nonzero.
    setPlayer(info.player != 0 ? 1 : 0);
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) m_iPositionPiece[x][y] = info.cells[x * kBoardSize + y];
    }
    m_pWhite->setRoleInfo(info.white);
    m_pBlack->setRoleInfo(info.black);
    // The stack is rebuilt apart from the cells because undo and the last-move marker work from
    // it, not from the board.
    restoreMoveStack(info, getRegretStack());
    if (g_nPlayModel == 0 && info.level != 0) {
        // The match goes on at the level it was played at, whatever was
        // chosen since (a saved match that does not say keeps the current one).
        g_nLevel = info.level;
        // Set after setRoleInfo, so that the match's saved level is the one that stands for both
        // sides.
        m_pWhite->setAILevel(g_nLevel);
        m_pBlack->setAILevel(g_nLevel);
        refreshLevelPicture();
    }
}

// The name is the key under which the statistics hooks count a match. A level outside 1 to 7 or an
// unknown mode gives an empty name.
std::string PlayUI::getLevelName() const {
    switch (g_nPlayModel) {
        case 1: return "Level_renren";
        case 0: return g_nLevel >= 1 && g_nLevel <= 7 ? "Level" + std::to_string(g_nLevel) : "";
        case 2: return getCanjuModelName();
        default: return "";
    }
}

// Replay and RoleGameOver also pass this name to removeChessDataFile, so it takes part in choosing
// which save is dropped.
std::string PlayUI::getCanjuModelName() const {
    // Outside puzzles there is no file, and no model name.
    return m_strFile.empty() ? std::string() : ChallengeModel::getCanjuModelName(g_nHeroRank, m_strFile);
}

// The provider reads the live members each time it is called, so nothing has to be refreshed after
// a move. It holds this screen's pointer, and the destructor's unregister call is what ends its
// use.
void PlayUI::registerState() {
    registerStateProvider("match", [this] {
        std::string board;
        board.reserve(kBoardCells);
        for (int x = 0; x < kBoardSize; ++x) {
            // One digit per cell, column by column as in the save. This works while cell codes
            // stay below 10.
            for (int y = 0; y < kBoardSize; ++y) board += static_cast<char>('0' + m_iPositionPiece[x][y]);
        }
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", m_fTime);
        return std::vector<std::string>{
            "board " + board,
            "player " + std::to_string(getPlayer()),
            "gameover " + std::to_string(getGameOver() ? 1 : 0),
            "result " + std::to_string(getWin()),
            "moves " + std::to_string(getRegretStack().size()),
            std::string("time ") + time,
            "level " + std::to_string(g_nLevel),
            "mode " + std::to_string(g_nPlayModel),
        };
    });
}
