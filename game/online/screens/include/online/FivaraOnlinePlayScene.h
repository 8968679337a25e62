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
#include "online/FivaraOnlineLogic.h"
#include "online/OnlineTableGeometry.h"

namespace FivaraOnline {

class FivaraOnlinePlayScene : public CBaseScene {
  public:
    static constexpr const char* kName = "FivaraOnlinePlayScene";
    static engine::RefPtr<FivaraOnlinePlayScene> create();
    bool init() override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
    // Makes the lobby's room entry open this scene.
    static void registerTableScene();
};

class FivaraOnlinePlayLayer : public engine::Layer, public FivaraOnlinePlaySceneCallBack {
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

  protected:
    // What the friend table's layer (FivaraOnlinePlayFriendScene.h) builds on.
    void setState(int state) { state_ = state; }
    int getOtherSeat() const { return otherSeat_; }
    engine::ui::Widget* playerSlot(int side) const { return slot(side); }
    void resetForNextGame() { resetTable(); }
    void reskinTable() { reskin(); }
    // The result screen closed: 0 back to the idle table, 1 play again.
    virtual void afterGame(int action);

  private:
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
    void showHint(const std::string& text);
    int placementMode() const;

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
};

}  // namespace FivaraOnline
