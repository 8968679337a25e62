#pragma once
// The online match screen at a public table: the board, both players'
// slots with their turn clocks, the start button and the waiting overlay.
// Everything it shows comes from the table logic's listener calls; the
// server referees, the screen only keeps a copy of the board for drawing
// and for refusing moves onto occupied points.
//
// Main thread only.

#include <array>
#include <string>

#include "app/CBaseScene.h"
#include "engine/Layer.h"
#include "engine/ProgressTimer.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"
#include "online/FivaraOnlineJumpBoxLayer.h"
#include "online/FivaraOnlineLogic.h"
#include "online/LogicCallbacks.h"
#include "online/OnlineTableGeometry.h"

namespace FivaraOnline {

class FivaraOnlinePlayScene : public CBaseScene {
  public:
    static constexpr const char* kName = "FivaraOnlinePlayScene";
    static engine::RefPtr<FivaraOnlinePlayScene> create();
    bool init() override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
    // The table's play time pauses while the game is in the background.
    void EnterBackGround() override;
    void EnterForeGround() override;
    // Makes the lobby's room entry open this scene.
    static void registerTableScene();
};

class FivaraOnlinePlayLayer : public engine::Layer,
                              public FivaraOnlinePlaySceneCallBack,
                              public ConnectSeverCallBack {
  public:
    static constexpr const char* kName = "FivaraOnlinePlayLayer";
    static constexpr const char* kLayout = "FivaraPlayLayer.json";
    static constexpr const char* kPlacementModeKey = "fivara_type";
    static constexpr int kStoneZOrder = 10;
    static constexpr int kMarkZOrder = 11;
    static constexpr int kWaitingZOrder = 998;
    static constexpr int kDefaultTurnSeconds = 30;
    static constexpr int kBigNumberFrom = 10;

    enum State { kIdle = 1, kWaiting = 2, kSeated = 3, kMyTurn = 4, kOtherTurn = 5, kOver = 6 };
    enum ClockSide { kOpponentClock = 0, kOwnClock = 1 };
    using Board = std::array<std::array<int, kBoardLines>, kBoardLines>;

    static engine::RefPtr<FivaraOnlinePlayLayer> create();
    ~FivaraOnlinePlayLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The start button: ask to be paired.
    void onStart();
    // The return button and the back key.
    void dealReturn();
    // A touch on the board in the user's turn (world coordinates).
    bool touchBegan(engine::Vec2 at);
    void touchMoved(engine::Vec2 at);
    void touchEnded(engine::Vec2 at);
    // The confirm button: the aimed move, while it is still the user's turn.
    void confirmAim();
    // Sends the move (x, y) when the point is free and it is the user's turn.
    bool placeStone(int x, int y);
    // Where point (x, y) is on screen.
    engine::Vec2 pointOnScreen(int x, int y) const;

    void setSeatNo(int seat) override;
    void loadUser(int seat, player_info* player) override;
    void dealGameStart() override;
    void dealCallMoveChessPieces(CallMoveStruct* call) override;
    void dealPlayerMoveChessPieces(MoveChessPieceStruct* move) override;
    void dealGameOver(GameOverStruct* over) override;
    void dealReComeGame(user_state* state) override;
    void dealReComeGetGameInfo(CallReComeGameInfo* info) override;
    void dealchangePropUseInfo() override;
    void dealUserCut(int userId, int seat) override;
    void dealUserReCome(int userId, int seat) override;

    // Connection trouble: a lost heartbeat logs in again in the background
    // and asks the server for the table (0xC007); a failed connect offers the
    // reconnect dialog (FivaraOnlinePlayLayerReconnect.cpp).
    void dealCallUserRelogin() override;
    void dealCallUserReloginResult(bool ok) override;
    void onConnectSeverCallBack(bool connected) override;
    void updateRelogin(float dt);
    void startRelogin();
    void layerReturnCallBack(engine::Ref* sender, int action);

    int getState() const { return state_; }
    int getMySeat() const { return mySeat_; }
    int stoneAt(int x, int y) const { return board_[x][y]; }
    int getRemainingSeconds() const { return remaining_; }
    int getClockSide() const { return clockSide_; }
    const BoardPoint& getAim() const { return aim_; }
    engine::ui::Widget* getRoot() const { return root_; }
    // The turn clock's ring of a side (kOwnClock or kOpponentClock).
    engine::ProgressTimer* ring(int side) const;
    FivaraOnlineLogic* getLogic() const { return logic_.get(); }

    // State lines for the script driver while the table is shown
    // (FivaraOnlineTableState.cpp).
    void registerTableState();
    void unregisterTableState();
    // Quick chat, the start animation, the players' pictures and titles, the
    // points and records of a finished game, the aiming guide lines, the
    // play-time statistic and the room's advert (FivaraOnlinePlayLayerLooks.cpp).
    static constexpr const char* kPlayTimeName = "fivaraOnline";
    static constexpr int kChatPhrases = 7;
    static constexpr int64_t kChatPauseMs = 3000;
    static constexpr int64_t kPointsFloor = -30;
    // What the looks leave behind when the table goes: play time, the advert.
    void stopLooks();
    // The chat button: opens the phrase panel, or closes it when open.
    void toggleChatPanel();
    // A phrase button: the user's bubble, the phrase to the table, and the
    // chat button resting for kChatPauseMs.
    void sendChat(int phrase);
    void dealGetMsg(GameChatStruct* chat) override;
    void updateChatBtn(float dt);
    // The opponent's avatar file, looked for until it is there.
    void updateImage(float dt);
    // Play time stops while the game is in the background.
    void enterBackground();
    void enterForeground();
    // Points after a game: the change added, never below kPointsFloor by a
    // loss, and a loss never lifts a total that is already below it.
    static int64_t pointsAfterGame(int64_t total, int64_t change);

    // The menu, the requests and their dialogs -------------------------------
    static constexpr int kRequestsPerGame = 3;
    static constexpr int kRequestFromRound = 5;
    static constexpr int kTopPanelTag = 55;
    // "btn_menu" opens "dl_menu"; any touch elsewhere while it is open closes it.
    void openMenu();
    void closeMenu();
    bool isMenuOpen() const;
    // Enables the take-back, draw and give-up buttons by the table's state
    // and shows the counters; run after everything that changes one.
    void setMenuBtnStation();
    bool canRequestPullBack() const;
    bool canRequestDraw() const;
    bool canGiveUp() const;
    // Opens a dialog of this type over the table, replacing any open one.
    FivaraOnlineJumpBoxLayer* openJumpBox(int type);
    FivaraOnlineJumpBoxLayer* getJumpBox() const;
    void closeJumpBox();
    // Whatever an open panel or dialog takes is not the board's.
    bool isTouchTaken() const;
    // Sends 0xB103, forgets the table's players and goes back to the lobby.
    void leaveTable();
    int getPullBackLeft() const { return pullBackLeft_; }
    int getDrawLeft() const { return drawLeft_; }
    bool isPullBackAllowed() const { return pullBackAllowed_; }
    bool isDrawAllowed() const { return drawAllowed_; }

    void dealPlayerRequestPullBack(RequestPullBack* request) override;
    void dealPlayerRequestPullBackResult(RequestPullBackResult* result) override;
    void dealPlayerRequestDraw(RequestPullBack* request) override;
    void dealPlayerRequestDrawResult(RequestPullBackResult* result) override;

  private:
    void initLooks();
    bool chatOffered() const;
    void offerChat();
    void hideChat();
    bool closeChatPanel();
    void setChatButtonEnabled(bool enabled);
    void showBubble(int side, int phrase);
    void startLooks();
    void playStartAnimation();
    void showAvatar(int seat, const player_info& player);
    void recordResult(GameOverStruct& over);
    void showTitles();
    void showFiveTitle();
    void showGuides(engine::Vec2 local);
    void hideGuides();
    void startPlayTime();
    void stopPlayTime();
    void showRoomAdvert();
    void initUI();
    void resetTable();
    void clearBoard();
    void addRing(engine::Node* playerSlot);
    void removeWaitingOverlay();
    void showGameOver(const GameOverStruct& over, int rounds);
    engine::ui::Widget* slotOfSeat(int seat) const;
    engine::ui::Widget* slot(int side) const;
    int skin() const;
    std::string stonePicture(int seat, bool ghost) const;
    void reskin();
    void putStone(int x, int y, int stone);
    void moveMark(int x, int y);
    void clearAim();
    void showAim(BoardPoint point, bool confirm);
    void startCountDown(int side, int seconds);
    void stopCountDown();
    void updateClock(float dt);
    void showClock();
    void showHint(const std::string& text, bool animated = false);
    int placementMode() const;
    // Reconnect helpers (FivaraOnlinePlayLayerReconnect.cpp).
    void loginAgain();
    void refreshPlayers();
    void showSlotsForGame();

    engine::RefPtr<FivaraOnlineLogic> logic_;
    engine::ui::Widget* root_ = nullptr;
    engine::ui::Widget* boardImage_ = nullptr;
    engine::RefPtr<engine::Sprite> mark_;
    engine::RefPtr<engine::Sprite> ghost_;
    std::array<std::array<engine::Sprite*, kBoardLines>, kBoardLines> stones_{};
    Board board_{};
    int state_ = kIdle;
    int mySeat_ = 0;
    int otherSeat_ = 1;
    int turnSeconds_ = kDefaultTurnSeconds;
    int remaining_ = 0;
    int clockSide_ = kOwnClock;
    double clockStart_ = 0;
    int roundsSeen_ = 0;
    BoardPoint aim_;
    bool aiming_ = false;
    int64_t lastChatMs_ = 0;      // 0: no phrase sent yet
    uint32_t awaitedAvatar_ = 0;  // the opponent whose avatar file is not there yet
    engine::RefPtr<engine::Sprite> guideAcross_;
    engine::RefPtr<engine::Sprite> guideDown_;
    bool playTimeOpen_ = false;
    bool advertShown_ = false;

    // The menu, the requests and their dialogs.
    void initMenu();
    // 0xB002 and the waiting overlay; false, with nothing changed, when the
    // logic refused for lack of points.
    bool askToPlay();
    void resetRequests();
    void noteRounds();
    void requestFromMenu(int type);
    void openSetting();
    void takeBack(const RequestPullBackResult& result);
    int pullBackLeft_ = kRequestsPerGame;
    int drawLeft_ = kRequestsPerGame;
    bool pullBackAllowed_ = false;
    bool drawAllowed_ = false;
    engine::Vec2 hintPlace_;
    bool hintPlaced_ = false;
};

}  // namespace FivaraOnline
