#pragma once
// The screen and controller of every local match: against the computer, two
// players on one device, and puzzles. It turns touches into stones, asks the
// two sides for their moves, runs the rule checks after every stone, offers
// undo, hint, replay and the in-match menu, shows the clock and the turn, and
// saves the match so that it can be resumed.
//
// Main thread only. While the side to move thinks (its own thread reads the
// board) the screen changes nothing on the board: touches, undo and hint are
// refused, and leaving and replay wait for the think to end.

#include <memory>
#include <string>
#include <vector>

#include "board/PlayUIBase.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "match/ChessRole.h"
#include "match/PlayInfo.h"

class SoundLayer;

// One numbered cell of a puzzle's solution.
struct st_col_row_node {
    int row = 0;
    int col = 0;
    engine::Node* label = nullptr;  // owned by the board layer; null until drawn
    int number = 0;                 // its place in the solution, from 1; 0 until drawn
};

class PlayUI : public engine::Layer, public PlayUIBase {
public:
    // Widget tags of the play layout, all inside the container 1040.
    enum Tag {
        kContainer = 1040,
        kBack = 1002,
        kMenu = 1003,
        kReplay = 1004,
        kUndo = 1005,
        kHint = 1006,
        kSound = 1007,
        kShare = 1008,
        kTurnPicture = 1050,
        kThinking = 1051,
        kBoardPicture = 1058,
        kLevelPicture = 1547,
        kSeconds = 43,
        kMinutes = 47,
        kSoundPanel = 1180,
        kNoticePanel = 1552,
        kNoticeConfirm = 1551,
        kNoticeCheck = 1555,
        kNoticeClose = 1556,
    };
    // A puzzle's collection, number and goal, in the level picture's place.
    static constexpr const char* kPuzzleCaptionName = "text_puzzle";

    static engine::RefPtr<PlayUI> create();
    static engine::RefPtr<PlayUI> createWithFile(const std::string& puzzleFile);
    PlayUI();
    ~PlayUI() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::KeyCode code, engine::Event* event);
    void touchPauseBtn(engine::Ref* sender, engine::ui::TouchEventType type);
    void btnCallBack(engine::Ref* sender, engine::ui::TouchEventType type);

    // Stones.
    void drawPieces(int x, int y);
    void createAndPlayPieceByPlayer(int x, int y) { drawPieces(x, y); }
    void commonDrawPiece(int x, int y);
    void resumeChessPiece();
    void removePieces(int x, int y);
    void setPieceNoneAndePopStack(int x, int y);
    void clearRegretStack();
    void clearPiece();
    void setLastSelSprite();
    void setSelSprt(const engine::Vec2& point);
    engine::Vec2 getPointByXY(int row, int col) const;
    // Touch (design coordinates) to the cell (x, y); false above the panel.
    bool getRelativeBoardPos(const engine::Vec2& touch, int& x, int& y) const;

    // Sides and turns.
    ChessRole* getCurChessRole() const;
    ChessRole* getOppChessRole() const;
    ChessRole* getWhiteRole() const { return m_pWhite.get(); }
    ChessRole* getBlackRole() const { return m_pBlack.get(); }
    void changeRole();
    void changePlayIcon();
    void startToFallChess();

    // Match flow.
    void initMemberValue();
    void undoPiece(bool fromResultDialog);
    // Starts the match anew; asked for while the side to move thinks, it
    // waits for the think's end (the think reads the board).
    void replayGame();
    void replayHighGame();
    void GameOver(int result) override;
    void RoleGameOver(int result);
    void gameOverAfterComment();
    void onKeyBackOrBtnBack();
    void handCutEffect();
    void blinkFiveChessAction(std::vector<int> tags) override;
    void blinkDone();
    void isTopButtonCanClik(bool enabled);

    // Clock.
    void runClockAction();
    void stopClockAction();
    void setGameTime(float seconds);
    float getTime() const { return m_fTime; }
    std::string getStringTime(float seconds) const;

    // Saving.
    void savePlayInfo();
    void getPlayInfo(_st_play_info& info) const;
    void setPlayInfo(const _st_play_info& info);
    std::string getLevelName() const;
    std::string getCanjuModelName() const;

    // Puzzles (the numbered solution cells).
    const std::string& getStrFile() const { return m_strFile; }
    void setStrFile(const std::string& file) { m_strFile = file; }
    bool readChessDataFromFile(const char* path);
    int isNumberVisabelInCanju();
    void drawNumber(st_col_row_node& cell, int index, bool visible);
    void setNuberVisabel(bool visible);
    void clearNumber();
    bool isFallOnTheIntroduction(int x, int y);
    void introductionDesc();
    const std::vector<st_col_row_node>& getNumberedCells() const { return m_numbers; }
    bool getNumbersVisible() const { return m_bNumbersVisible; }

    // Widgets and state the dialogs reach.
    engine::Node* getBkChessLayOut() const { return m_pBoardLayer.get(); }
    engine::ui::Widget* getPlayBkWidget() const { return m_pPlayWidget.get(); }
    engine::Sprite* getSelSprt() const { return m_pSelSprite.get(); }
    engine::Vec2 getBoardPos() const { return m_boardPos; }
    engine::Size getBoardSize() const { return {720, 755}; }
    engine::Vec2 getOffsetPos() const { return m_offset; }
    bool getInPlayUI() const { return m_bInPlayUI; }
    void setInPlayUI(bool inPlay) { m_bInPlayUI = inPlay; }
    bool getFirstStatis() const { return m_bFirstStatis; }
    bool isUndoInProgress() const { return m_bUndoing; }
    // The side to move is thinking (the computer, or a hint): the board must
    // not change and the screen must not close until the think is over.
    bool isThinkRunning() const;
    // Hides the drag-mode confirm button, halo and preview (after dialogs).
    void hideDragPieces();

protected:
    bool isCurRoleComputer() const override;
    bool curRoleCanContinue() const override;
    bool isFinalPuzzle() const override;
    void onTurnPassed() override;

private:
    void buildBoardLayer();
    void createSides();
    void refreshLevelPicture();
    void placeByTap(int x, int y);
    void checkMovePosition(const engine::Vec2& touch);
    bool touchAllowed() const;
    void finishUndo();
    void replayNow();
    // The clock, the puzzle introduction and the turn display of a match
    // that has just been reset.
    void showFreshMatch();
    void closePanels();
    void registerState();

    std::string m_strFile;
    engine::RefPtr<engine::ui::Widget> m_pPlayWidget;
    engine::ui::Widget* m_pContainer = nullptr;
    engine::RefPtr<engine::Node> m_pBoardLayer;
    engine::RefPtr<engine::Sprite> m_pSelSprite;
    engine::RefPtr<engine::Sprite> m_pPreview;
    engine::RefPtr<engine::Sprite> m_pGuideH;
    engine::RefPtr<engine::Sprite> m_pGuideV;
    engine::RefPtr<engine::Sprite> m_pHalo;
    engine::RefPtr<engine::ui::Button> m_pConfirm;
    engine::RefPtr<SoundLayer> m_pSoundLayer;
    std::unique_ptr<ChessRole> m_pWhite;
    std::unique_ptr<ChessRole> m_pBlack;
    engine::Vec2 m_boardPos;
    engine::Vec2 m_offset;
    int m_pendingX = 0, m_pendingY = 0;
    float m_fTime = 0;
    bool m_bInPlayUI = true;
    bool m_bUndoing = false;
    bool m_bTouchRejected = false;
    bool m_bSoundPanel = false;
    bool m_bFirstStatis = false;
    bool m_bTopEnabled = true;
    int m_nBlinksLeft = 0;
    bool m_bEndRestored = false;    // a finished match came back from its save
    bool m_bReplayPending = false;  // replay asked for while the side to move thinks
    // Puzzle members.
    std::vector<st_col_row_node> m_numbers;
    bool m_bNumbersVisible = false;
    bool m_bIntroduction = false;
    bool m_bIntroduction2 = false;
};
