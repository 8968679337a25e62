#pragma once
// One side of a local match: a human, or the computer at a level. A computer
// side, and a human side that asked for a hint, thinks on a thread of its own
// and leaves the chosen cell in its fields; the match screen polls the side
// every frame and places the stone once the think has finished.
//
// Threads: created, polled and deleted on the main thread. During a think the
// think thread writes the chosen cell and the continue flag, then sets the
// finish flag with release ordering; the main thread reads the cell only
// after it has seen the flag set (acquire).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "board/BoardTypes.h"

class PlayUI;

class ChessRole {
public:
    ChessRole();
    virtual ~ChessRole();

    virtual int32_t getRoleKind() const { return m_nRoleKind; }
    virtual void setRoleKind(int32_t kind) { m_nRoleKind = kind; }
    virtual int32_t getAILevel() const { return m_nAILevel; }
    virtual void setAILevel(int32_t level) { m_nAILevel = level; }
    virtual bool getFinishSearch() const { return m_bFinishSearch.load(std::memory_order_acquire); }
    virtual void setFinishSearch(bool finished) { m_bFinishSearch.store(finished, std::memory_order_release); }
    virtual int32_t getCurRow() const { return m_nCurRow; }
    virtual void setCurRow(int32_t row) { m_nCurRow = row; }
    virtual int32_t getCurCol() const { return m_nCurCol; }
    virtual void setCurCol(int32_t col) { m_nCurCol = col; }
    virtual bool getContinue() const { return m_bContinue; }
    virtual void setContinue(bool found) { m_bContinue = found; }
    virtual bool getHintAI() const { return m_bHintAI; }
    virtual void setHintAI(bool hint) { m_bHintAI = hint; }
    virtual int32_t getCurStep() const { return m_nCurStep; }
    virtual void setCurStep(int32_t step) { m_nCurStep = step; }
    virtual float getDuraTime() const { return m_fDuraTime; }
    virtual void setDuraTime(float ms) { m_fDuraTime = ms; }

    // Cell 0 0, no hint, finished, continue; the chosen level (kept in a
    // puzzle); the move time := now.
    void initValue();
    // Its turn: a computer side, or a pending hint, starts a think.
    void movePiece();
    // Starts a think on its own thread (main thread).
    void AiThink();
    // The think itself (on the think thread).
    void GetBestPosByAI(int column, int row, int colour);
    // A human side's request for a hint: a think at level 7 played for it.
    void hintToFall();
    // After this side's stone was placed and the game goes on.
    void fallDone();

    void getRoleInfo(_st_role_info_& info) const;
    void setRoleInfo(const _st_role_info_& info);

    PlayUI* getPlayUI() const { return m_pPlayUI; }

    // Tests: runs on the think thread at the start of every think (to hold a
    // think open while the test looks at the screen). Null: none.
    static void setThinkStartHookForTesting(std::function<void()> hook);

protected:
    void attach(PlayUI* screen) { m_pPlayUI = screen; }

private:
    struct ThinkTracker;

    int32_t m_nRoleKind = 1;
    PlayUI* m_pPlayUI = nullptr;
    int32_t m_nAILevel = 1;
    std::atomic<bool> m_bFinishSearch{true};
    int32_t m_nCurRow = 0;
    int32_t m_nCurCol = 0;
    bool m_bContinue = true;
    bool m_bHintAI = false;
    int32_t m_nCurStep = 0;
    float m_fDuraTime = 0;
    std::shared_ptr<ThinkTracker> m_pThink;  // shared with a running think thread
};

// Black's side.
class BlkChessRole : public ChessRole {
public:
    explicit BlkChessRole(PlayUI* screen);
    BlkChessRole(PlayUI* screen, int level);
    ~BlkChessRole() override;
};

// White's side.
class WhtChessRole : public ChessRole {
public:
    explicit WhtChessRole(PlayUI* screen);
    WhtChessRole(PlayUI* screen, int level);
    ~WhtChessRole() override;
};

// Wall-clock milliseconds as a side records its move time: seconds * 1000 +
// microseconds / 1000 as a 32-bit integer, then a float.
float roleNowMs();
