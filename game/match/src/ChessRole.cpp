#include "match/ChessRole.h"

#include <condition_variable>
#include <mutex>

#include "ai/AIGlobals.h"
#include "ai/Think.h"
#include "board/GameGlobals.h"
#include "engine/Clock.h"
#include "engine/WorkerThreads.h"
#include "match/MatchGlobals.h"
#include "match/PlayUI.h"
#include "match/SaveFileManager.h"
#include "sound/SoundManager.h"

// Counts the thinks of one side still running, so that the side is never
// destroyed under its own think thread.
struct ChessRole::ThinkTracker {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
};

float roleNowMs() {
    // The engine's monotonic clock: a move's 500 ms gate is then exact in
    // float (wall-clock milliseconds lose whole quarter seconds in a float)
    // and follows virtual time in tests.
    return static_cast<float>(engine::Clock::instance().nowMs());
}

ChessRole::ChessRole() : m_pThink(std::make_shared<ThinkTracker>()) {
    m_nRoleKind = 1;
    initValue();
    m_nCurStep = 0;
}

ChessRole::~ChessRole() {
    // The think reads this side's fields until its very last step; a side
    // destroyed while it thinks (the game quitting) waits for it, briefly:
    // the cancel flag makes the two-ply search return at once.
    std::unique_lock<std::mutex> lock(m_pThink->mutex);
    if (m_pThink->running > 0) {
        g_bExitThread = true;
        m_pThink->idle.wait(lock, [this] { return m_pThink->running == 0; });
    }
}

void ChessRole::initValue() {
    m_nCurRow = 0;
    m_nCurCol = 0;
    m_bHintAI = false;
    setFinishSearch(true);
    m_bContinue = true;
    if (g_nPlayModel != 2) m_nAILevel = g_nLevel;
    m_fDuraTime = roleNowMs();
}

void ChessRole::movePiece() {
    if (getRoleKind() == 0 || getHintAI()) AiThink();
}

void ChessRole::AiThink() {
    PlayUI* screen = m_pPlayUI;
    if (screen) screen->runClockAction();
    setFinishSearch(false);
    int column = 7, row = 7, colour = 0;
    if (screen && !screen->getRegretStack().empty()) {
        const STC_REGRET& last = screen->getRegretStack().back();
        column = last.col;
        row = last.row;
        colour = last.colour;
    } else {
        colour = (screen && screen->getPlayer() == 0) ? 1 : 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_pThink->mutex);
        ++m_pThink->running;
    }
    engine::startWorkerThread([this, think = m_pThink, column, row, colour] {
        GetBestPosByAI(column, row, colour);
        std::lock_guard<std::mutex> lock(think->mutex);
        if (--think->running == 0) think->idle.notify_all();
    });
}

namespace {
std::function<void()>& thinkStartHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void ChessRole::setThinkStartHookForTesting(std::function<void()> hook) { thinkStartHook() = std::move(hook); }

void ChessRole::GetBestPosByAI(int column, int row, int colour) {
    if (thinkStartHook()) thinkStartHook()();
    const ThinkResult r = runThink(getAILevel(), column, row, colour, PlayUI::m_iPositionPiece);
    setCurCol(r.column);
    setCurRow(r.row);
    setContinue(r.bContinue);
    setFinishSearch(true);  // last: publishes the fields above
}

void ChessRole::hintToFall() {
    if (getRoleKind() != 1 || getHintAI()) return;
    setAILevel(7);
    setHintAI(true);
    AiThink();
}

void ChessRole::fallDone() {
    if (m_pPlayUI) m_pPlayUI->stopClockAction();
    initValue();
    setCurStep(getCurStep() + 1);
    SaveFileManager::getInstance()->setOperator(true);
    if (m_pPlayUI) m_pPlayUI->savePlayInfo();
    SoundManager::getInstance()->playEffect("sound/effect/go.wav");
}

void ChessRole::getRoleInfo(_st_role_info_& info) const {
    info.roleKind = getRoleKind();
    info.curStep = getCurStep();
    info.hintAI = getHintAI();
    info.finishSearch = getFinishSearch();
}

void ChessRole::setRoleInfo(const _st_role_info_& info) {
    setRoleKind(info.roleKind);
    setCurStep(info.curStep);
    setHintAI(info.hintAI);
    setFinishSearch(info.finishSearch);
}

BlkChessRole::BlkChessRole(PlayUI* screen) { attach(screen); }
BlkChessRole::BlkChessRole(PlayUI* screen, int level) {
    attach(screen);
    setRoleKind(0);
    setAILevel(level);
}
BlkChessRole::~BlkChessRole() = default;

WhtChessRole::WhtChessRole(PlayUI* screen) { attach(screen); }
WhtChessRole::WhtChessRole(PlayUI* screen, int level) {
    attach(screen);
    setRoleKind(0);
    setAILevel(level);
}
WhtChessRole::~WhtChessRole() = default;
