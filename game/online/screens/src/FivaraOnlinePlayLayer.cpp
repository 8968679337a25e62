/*
 * Runs an online five-in-a-row table: server messages arrive as the deal… calls and change the
 * board, clocks and buttons, while touches become moves sent back through logic_. state_ is the
 * gate for nearly everything. It goes from kIdle to kWaiting when a game is asked for, to kSeated
 * once seats are given, then between kMyTurn and kOtherTurn as the server calls the moves, and to
 * kOver at the end. board_ holds 0 for an empty point or the seat plus one, and stones_ holds the
 * matching sprite, so the two must change together. resetTable brings all of it back to the start.
 */
#include <algorithm>
#include <cstdio>

#include "bridge/PlatformBridge.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ProgressTimer.h"
#include "engine/StateProbe.h"
#include "engine/UserDefault.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "lobby/ClipString.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/LobbyWidgets.h"
#include "match/BaseModelLayer.h"
#include "match/Titles.h"
#include "online/FivaraOnlineGameOverLayer.h"
#include "online/FivaraOnlinePlayScene.h"
#include "online/GameCreator.h"
#include "protocol/Commands.h"
#include "sound/SoundManager.h"
#include "text/GameText.h"

using namespace engine;

namespace FivaraOnline {

namespace {
constexpr float kClockPeriod = 1.0f;
constexpr float kGhostScale = 0.9f;
constexpr uint8_t kGhostOpacity = 160;
// Added to the aimed point's y, in board units, so the confirm button does not cover the stone
// being confirmed.
constexpr float kConfirmLift = 50.0f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.4f;
constexpr const char* kFiveRingName = "img_guangquan";
constexpr const char* kFiveRingPicture = "fivaraOnline_playLayer/img_guangquan.png";
// The result layer waits this long so that the ringed five can be seen first.
constexpr float kFiveShowSeconds = 2.0f;
constexpr const char* kRingName = "progress_ring";
constexpr const char* kRingPicture = "fivaraOnline_playLayer/img_ring.png";
// Index 0 is the opponent and 1 the user. slot() picks the entry by comparing with kOwnClock, so
// this order need not match the clock constants.
const char* const kSlotNames[2] = {"dl_opponent", "dl_oneself"};
}  // namespace

RefPtr<FivaraOnlinePlayLayer> FivaraOnlinePlayLayer::create() {
    auto layer = makeRef<FivaraOnlinePlayLayer>();
    layer->init();
    return layer;
}

// logic_ is empty if init never ran. Each callback is cleared just when it still points here, so a
// table that has registered since keeps its own.
FivaraOnlinePlayLayer::~FivaraOnlinePlayLayer() {
    if (!logic_) return;
    if (logic_->getPlaySceneCallBack() == this) logic_->setPlaySceneCallBack(nullptr);
    // A connect still running reports to nobody.
    if (logic_->getConnectSeverCallBack() == this) logic_->setConnectSeverCallBack(nullptr);
}

bool FivaraOnlinePlayLayer::init() {
    setName(kName);
    // The logic must exist before initUI: the ghost's picture there goes through skin(), which
    // reads logic_.
    logic_ = makeRef<FivaraOnlineLogic>(this);
    initUI();
    auto touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t->getLocation()); };
    touches->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t->getLocation()); };
    touches->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t->getLocation()); };
    touches->onTouchCancelled = [this](Touch*, Event*) { clearAim(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches,
                                                                                          this);
    return true;
}

void FivaraOnlinePlayLayer::initUI() {
    root_ = lobby::addLayout(this, kLayout);
    addScreenBackground(this, "fivaraOnline_playLayer/img_bg.png");
    boardImage_ = ui::Helper::seekWidgetByName(root_, "img_chessboard");
    // A layout without the board image gets an empty 720 by 720 widget instead, so everything that
    // measures the board or adds to it still has a node. reskin finds that it is no ImageView and
    // skips the board picture.
    if (!boardImage_) {
        auto empty = ui::Widget::create();
        empty->setContentSize({720, 720});
        empty->setPosition({360, 620});
        root_->addChild(empty);
        boardImage_ = empty.get();
    }
    // The last-move mark and the aiming ghost are made once and then moved, shown and hidden. As
    // children of the board they use the same local coordinates as the stones.
    mark_ = Sprite::create("fivaraOnline_playLayer/img_mark.png");
    mark_->setName("img_mark");
    mark_->setVisible(false);
    boardImage_->addChild(mark_, kMarkZOrder);
    ghost_ = Sprite::create(stonePicture(0, true));
    ghost_->setScale(kGhostScale);
    ghost_->setOpacity(kGhostOpacity);
    ghost_->setVisible(false);
    boardImage_->addChild(ghost_, kMarkZOrder);
    lobby::onRelease(root_, "btn_start", [this] { onStart(); });
    lobby::onRelease(root_, "btn_return", [this] { dealReturn(); });
    lobby::onRelease(root_, "btn_gou", [this] { confirmAim(); });
    for (const char* name : kSlotNames) {
        Node* s = ui::Helper::seekWidgetByName(root_, name);
        lobby::setText(s, "text_name", "");
        lobby::setText(s, "text_title", "");
        lobby::setText(s, "text_time", clockText(kDefaultTurnSeconds));
        addRing(s);
    }
    lobby::setShown(root_, "dl_opponent", false);
    lobby::setText(root_, "text_HintMessage", "");
    // The looks add their guide lines to boardImage_, so they can't be set up before the board is
    // settled.
    initLooks();
    initMenu();
}

// The ring is a child of the slot, placed at the head's position and one level above it. A slot
// without a head gets none; ring() then returns null and the clock runs on its texts alone.
void FivaraOnlinePlayLayer::addRing(Node* playerSlot) {
    Node* head = playerSlot ? ui::Helper::seekWidgetByName(playerSlot, "img_head") : nullptr;
    if (!head) return;
    auto ring = ProgressTimer::create(Sprite::create(kRingPicture).get());
    ring->setType(ProgressTimer::Type::Radial);
    ring->setName(kRingName);
    ring->setPosition(head->getPosition());
    ring->setPercentage(100);
    ring->setVisible(false);
    playerSlot->addChild(ring, head->getLocalZOrder() + 1);
}

ProgressTimer* FivaraOnlinePlayLayer::ring(int side) const {
    ui::Widget* s = slot(side);
    return s ? dynamic_cast<ProgressTimer*>(s->getChildByName(kRingName)) : nullptr;
}

void FivaraOnlinePlayLayer::onEnter() {
    Layer::onEnter();
    // The table is emptied before a running game is asked for; done later, the reset would wipe
    // the board which that answer rebuilds.
    resetTable();
    registerTableState();
    // Opened for a game the server says the user still plays: ask for it.
    if (GameCreator::getInstance()->takeReturnToTable()) logic_->sendReComeGame();
    startPlayTime();
    showRoomAdvert();
}

void FivaraOnlinePlayLayer::onExit() {
    unregisterTableState();
    // Ends the play-time count and hides the banner that onEnter may have started.
    stopLooks();
    Layer::onExit();
}

void FivaraOnlinePlayLayer::clearBoard() {
    for (int x = 0; x < kBoardLines; ++x) {
        for (int y = 0; y < kBoardLines; ++y) {
            board_[x][y] = 0;
            if (stones_[x][y]) stones_[x][y]->removeFromParent();
            // The pointer goes with the sprite; otherwise putStone would give a new texture to a
            // stone that is no longer on the board.
            stones_[x][y] = nullptr;
        }
    }
    roundsSeen_ = 0;
    mark_->setVisible(false);
}

void FivaraOnlinePlayLayer::resetTable() {
    state_ = kIdle;
    clearBoard();
    // A result still waiting for its two seconds would otherwise open over the emptied table.
    unschedule("showGameOver");
    while (Node* ring = boardImage_->getChildByName(kFiveRingName)) ring->removeFromParent();
    removeChildByName("img_wuzilianzhu");
    removeChildByName("start_animation");
    lobby::setShown(slot(kOwnClock), "img_xianshou", false);
    hideChat();
    clearAim();
    stopCountDown();
    lobby::setShown(root_, "btn_start", true);
    lobby::setShown(root_, "btn_menu", true);
    resetRequests();
    // Last, because a skin or seat may have changed since the pictures were loaded.
    reskin();
}

// Mode 1 places the stone at the first touch; any other value, and the default 0, means aim first
// and then confirm.
int FivaraOnlinePlayLayer::placementMode() const {
    return UserDefault::getInstance()->getIntegerForKey(kPlacementModeKey, 0);
}

int FivaraOnlinePlayLayer::skin() const {
    const int own =
        UserDefault::getInstance()->getIntegerForKey(FivaraOnlineLogic::kBoardSkinKey, 0);
    // The higher of the locally stored skin and the one logic_ reports wins: 1 stored and 2
    // reported give 2, as long as 2 is below kBoardSkins. A result outside the range falls back to
    // 0, so the path always names a skin in range.
    const int chosen = std::max(own, logic_->getPropUserInfo());
    return chosen >= 0 && chosen < protocol::PropUseInfo::kBoardSkins ? chosen : 0;
}

// Seat 0 gets the black stone and any other value the white one. The aiming ghost has its own file
// with a 2 before the extension: seat 0 in skin 0 gives type0/img_blackPiece2.png.
std::string FivaraOnlinePlayLayer::stonePicture(int seat, bool ghost) const {
    char path[96];
    std::snprintf(path, sizeof path, "fivaraOnline_chessPieces/type%d/%s%s.png", skin(),
                  seat == 0 ? "img_blackPiece" : "img_whitePiece", ghost ? "2" : "");
    return path;
}

// Loads new pictures into the existing nodes and leaves positions and board_ alone, so it can run
// in the middle of a game. It must also run after a change of seats, since the slots' stone
// colours follow them.
void FivaraOnlinePlayLayer::reskin() {
    char board[80];
    std::snprintf(board, sizeof board, "fivaraOnline_chessPieces/type%d/img_chessboard.png",
                  skin());
    if (auto* image = dynamic_cast<ui::ImageView*>(boardImage_)) image->loadTexture(board);
    for (int side = 0; side < 2; ++side) {
        const int seat = side == kOwnClock ? mySeat_ : otherSeat_;
        if (auto* piece = ui::Helper::seekWidgetByName<ui::ImageView>(slot(side), "img_piece"))
            piece->loadTexture(stonePicture(seat, false));
    }
    // board_ stores the seat plus one, so one is taken off to get the colour: 1 is seat 0, black.
    for (int x = 0; x < kBoardLines; ++x)
        for (int y = 0; y < kBoardLines; ++y)
            if (stones_[x][y]) stones_[x][y]->setTexture(stonePicture(board_[x][y] - 1, false));
}

ui::Widget* FivaraOnlinePlayLayer::slot(int side) const {
    return ui::Helper::seekWidgetByName(root_, kSlotNames[side == kOwnClock ? 1 : 0]);
}

// Depends on setSeatNo having run. A seat that is neither of the two gives null, which callers
// have to expect.
ui::Widget* FivaraOnlinePlayLayer::slotOfSeat(int seat) const {
    if (seat == mySeat_) return slot(kOwnClock);
    if (seat == otherSeat_) return slot(kOpponentClock);
    return nullptr;
}

Vec2 FivaraOnlinePlayLayer::pointOnScreen(int x, int y) const {
    const Size size = boardImage_->getContentSize();
    return boardImage_->convertToWorldSpace(pointPosition({size.width / 2, size.height / 2}, x, y));
}

// The overlay may hang from the overlay parent or from this layer, so both are cleared.
void FivaraOnlinePlayLayer::removeWaitingOverlay() {
    FivaraLoadLayer::dismiss(lobby::overlayParentOf(this));
    FivaraLoadLayer::dismiss(this);
}

// A repeated press while a pairing is already being waited for is dropped. A request that could
// not be made opens the lack-of-points box.
void FivaraOnlinePlayLayer::onStart() {
    if (state_ == kWaiting) return;
    if (!askToPlay()) openJumpBox(FivaraOnlineJumpBoxLayer::kLackPoint);
}

bool FivaraOnlinePlayLayer::askToPlay() {
    // Any answer but 1 means no request is pending, so the table is left as it was and the caller
    // decides what to tell the user: onStart opens a dialog, afterGame does nothing.
    if (logic_->sendAgreeGame() != 1) return false;
    state_ = kWaiting;
    lobby::setShown(root_, "btn_start", false);
    closeMenu();
    lobby::setShown(root_, "btn_menu", false);
    // Nobody paired within its time: the overlay offers the reconnect dialog.
    FivaraLoadLayer* overlay = FivaraLoadLayer::show(
        lobby::overlayParentOf(this), FivaraLoadLayer::kPairing,
        [this](Ref* sender, int action) { layerReturnCallBack(sender, action); });
    if (overlay) overlay->setLocalZOrder(kWaitingZOrder);
    return true;
}

void FivaraOnlinePlayLayer::setSeatNo(int seat) {
    mySeat_ = seat;
    // Seats are 0 and 1, so seat 0 faces 1 and seat 1 faces 0.
    otherSeat_ = 1 - seat;
    state_ = kSeated;
    // Must follow the new seat numbers, which decide the stone colour shown in each slot.
    reskin();
    removeWaitingOverlay();
    lobby::setShown(root_, "dl_opponent", true);
    lobby::setShown(root_, "btn_menu", true);
    setMenuBtnStation();
}

// Fills the slot that belongs to the seat, so the seats have to be known first; a seat outside the
// pair is ignored.
void FivaraOnlinePlayLayer::loadUser(int seat, player_info* player) {
    ui::Widget* s = slotOfSeat(seat);
    if (!s || !player) return;
    lobby::setText(s, "text_name", ClipString(player->nickname));
    lobby::setText(s, "text_title", getChenghao(static_cast<int>(player->points)));
    showAvatar(seat, *player);
}

// Prepares the screen but gives nobody the turn; that comes with dealCallMoveChessPieces, and
// until then no stone can be placed.
void FivaraOnlinePlayLayer::dealGameStart() {
    removeWaitingOverlay();
    for (int side = 0; side < 2; ++side)
        lobby::setText(slot(side), "text_time", clockText(kDefaultTurnSeconds));
    lobby::setShown(root_, "btn_start", false);
    showHint("");
    startLooks();
    resetRequests();
}

// The server alone hands out turns: placeStone gives the turn away locally but never takes it.
void FivaraOnlinePlayLayer::dealCallMoveChessPieces(CallMoveStruct* call) {
    if (call->seat == mySeat_) {
        state_ = kMyTurn;
        startCountDown(kOwnClock, call->seconds);
    } else {
        state_ = kOtherTurn;
        // An aim left from the user's own turn, for instance after a time-out, must not stay
        // confirmable.
        clearAim();
        startCountDown(kOpponentClock, call->seconds);
    }
    setMenuBtnStation();
}

bool FivaraOnlinePlayLayer::placeStone(int x, int y) {
    // The range check comes before board_ is read, since the coordinates are used as indexes. The
    // state check refuses a stone out of turn.
    if (state_ != kMyTurn || x < 0 || y < 0 || x >= kBoardLines || y >= kBoardLines) return false;
    // A taken point costs nothing: the aim is dropped, a toast explains, and the turn and clock go
    // on.
    if (board_[x][y] != 0) {
        clearAim();
        tavrin::common::showToast(getStrByLanguage(IDX_LN_Cannt_Move, 0));
        return false;
    }
    // The stone is drawn at once, without waiting for the server. When the move comes back,
    // dealPlayerMoveChessPieces finds the point filled and does not draw it again.
    putStone(x, y, mySeat_ + 1);
    clearAim();
    logic_->sendTableBody(protocol::kCmdMove, MoveChessPieceStruct{mySeat_, x, y, mySeat_ + 1});
    // Giving up the turn here keeps a quick second touch from sending another move before the
    // server answers. The clock runs on until the move comes back.
    state_ = kOtherTurn;
    setMenuBtnStation();
    return true;
}

void FivaraOnlinePlayLayer::putStone(int x, int y, int stone) {
    board_[x][y] = stone;
    // A point keeps one sprite. Setting it again changes just the texture, so repeated messages
    // don't pile stones on each other.
    if (!stones_[x][y]) {
        auto sprite = Sprite::create(stonePicture(stone - 1, false));
        const Size size = boardImage_->getContentSize();
        sprite->setPosition(pointPosition({size.width / 2, size.height / 2}, x, y));
        boardImage_->addChild(sprite, kStoneZOrder);
        stones_[x][y] = sprite.get();
    } else {
        stones_[x][y]->setTexture(stonePicture(stone - 1, false));
    }
}

void FivaraOnlinePlayLayer::moveMark(int x, int y) {
    // A negative coordinate means there is no last move to mark, as on a restored board without
    // one.
    if (x < 0 || y < 0) {
        mark_->setVisible(false);
        return;
    }
    const Size size = boardImage_->getContentSize();
    mark_->setPosition(pointPosition({size.width / 2, size.height / 2}, x, y));
    mark_->setVisible(true);
}

void FivaraOnlinePlayLayer::dealPlayerMoveChessPieces(MoveChessPieceStruct* move) {
    stopCountDown();
    // The user's own move is normally on the board already. It is drawn here if the point is still
    // empty, for example when the board was cleared after the move was sent. The opponent's move
    // is always drawn.
    if (move->seat != mySeat_ || board_[move->x][move->y] == 0)
        putStone(move->x, move->y, move->stone);
    moveMark(move->x, move->y);
    noteRounds();
    setMenuBtnStation();
    SoundManager::getInstance()->playEffect("sound/effect/go.wav");
}

// Closes whatever could still act on the game before the result is worked out. With a five on the
// board the result comes after a delay, otherwise at once.
void FivaraOnlinePlayLayer::dealGameOver(GameOverStruct* over) {
    state_ = kOver;
    closeMenu();
    closeJumpBox();
    lobby::overlayParentOf(this)->removeChildByTag(kTopPanelTag);
    resetRequests();
    stopCountDown();
    clearAim();
    closeChatPanel();
    // This rewrites the changes in over to what was really added, so the copy for the result layer
    // has to be taken after it.
    recordResult(*over);
    const GameOverStruct result = *over;
    // Counted now rather than in the delayed call, so the number belongs to the board as it stood
    // at the end.
    const int rounds = roundsOf(board_);
    if (!result.hasFive()) {
        showGameOver(result, rounds);
        return;
    }
    // The five is ringed on the board for a moment before the result.
    showFiveTitle();
    const Size size = boardImage_->getContentSize();
    for (int i = 0; i < 5; ++i) {
        auto ring = Sprite::create(kFiveRingPicture);
        ring->setName(kFiveRingName);
        ring->setPosition(
            pointPosition({size.width / 2, size.height / 2}, result.fiveX[i], result.fiveY[i]));
        boardImage_->addChild(ring, kMarkZOrder);
    }
    // The lambda carries its own copies, because over is the caller's and the call runs later. The
    // key lets resetTable cancel it.
    scheduleOnce([this, result, rounds](float) { showGameOver(result, rounds); }, kFiveShowSeconds,
                 "showGameOver");
}

void FivaraOnlinePlayLayer::showGameOver(const GameOverStruct& over, int rounds) {
    Node* parent = lobby::overlayParentOf(this);
    // An earlier result of the same name is taken away first, so two never lie on top of each
    // other.
    parent->removeChildByName(FivaraOnlineGameOverLayer::kName);
    auto result = FivaraOnlineGameOverLayer::create(over, mySeat_, otherSeat_, rounds);
    result->setCallback([this](int action) { afterGame(action); });
    parent->addChild(result, FivaraOnlineGameOverLayer::kZOrder, FivaraOnlineGameOverLayer::kName);
}

void FivaraOnlinePlayLayer::afterGame(int action) {
    // The reset has to come first: it sets kIdle and shows the start button, which would undo the
    // waiting state askToPlay sets up.
    resetTable();
    // Refused after a game, the start button simply stays.
    if (action == FivaraOnlineGameOverLayer::kPlayAgain) askToPlay();
}

// Answers the question whether the user's game is still running. If it is, the table waits for its
// contents; if not, the user goes back to the lobby.
void FivaraOnlinePlayLayer::dealReComeGame(user_state* state) {
    if (state->state == user_state::kPlaying) {
        // The table state (0x4013) follows and rebuilds the board; until it
        // has, nobody's turn is shown, so no stone goes on the cleared board.
        clearBoard();
        stopCountDown();
        clearAim();
        state_ = kSeated;
        return;
    }
    // A result on display means the game ended here in the ordinary way, so the user is left to
    // read it.
    if (lobby::overlayParentOf(this)->getChildByName(FivaraOnlineGameOverLayer::kName)) return;
    // The table stops listening before the lobby is entered, so no later message reaches a screen
    // being left.
    logic_->setPlaySceneCallBack(nullptr);
    GameCreator::getInstance()->enterLobby();
}

// Rebuilds a running game from the server's snapshot. The old stones go first, so none that the
// snapshot lacks can survive.
void FivaraOnlinePlayLayer::dealReComeGetGameInfo(CallReComeGameInfo* info) {
    removeWaitingOverlay();
    clearAim();
    clearBoard();
    // Values other than 1 and 2 are taken as empty points.
    for (int x = 0; x < kBoardLines; ++x)
        for (int y = 0; y < kBoardLines; ++y)
            if (info->board[x][y] == 1 || info->board[x][y] == 2) putStone(x, y, info->board[x][y]);
    // Set straight from the restored board, so the rounds played before the return count as
    // already seen.
    roundsSeen_ = roundsOf(board_);
    moveMark(info->lastX, info->lastY);
    lobby::setShown(root_, "btn_start", false);
    lobby::setShown(root_, "btn_menu", true);
    // The counts come from the server and are held between 0 and the allowance per game: -1
    // becomes 0, and anything above kRequestsPerGame becomes that number.
    pullBackLeft_ = std::clamp(info->pullBacksLeft, 0, kRequestsPerGame);
    drawLeft_ = std::clamp(info->drawsLeft, 0, kRequestsPerGame);
    // The snapshot names the seat to move, so the turn and the remaining seconds start here
    // without waiting for a separate call.
    if (info->seatToMove == mySeat_) {
        state_ = kMyTurn;
        startCountDown(kOwnClock, info->secondsLeft);
    } else {
        state_ = kOtherTurn;
        startCountDown(kOpponentClock, info->secondsLeft);
    }
    showSlotsForGame();
    refreshPlayers();
    offerChat();
    setMenuBtnStation();
}

void FivaraOnlinePlayLayer::dealchangePropUseInfo() {
    reskin();
}

void FivaraOnlinePlayLayer::dealUserCut(int, int seat) {
    // Only the opponent's slot carries the cut-off mark; a report about the user's own seat is
    // ignored.
    if (seat == otherSeat_) lobby::setShown(slot(kOpponentClock), "img_cut", true);
}

void FivaraOnlinePlayLayer::dealUserReCome(int, int seat) {
    if (seat == otherSeat_) lobby::setShown(slot(kOpponentClock), "img_cut", false);
}

// Touches ------------------------------------------------------------------

bool FivaraOnlinePlayLayer::touchBegan(Vec2 at) {
    // A touch beside the open chat panel closes it and does nothing else.
    if (closeChatPanel()) return false;
    // An open menu takes the touch that closes it.
    if (isMenuOpen()) {
        closeMenu();
        return true;
    }
    // This stands after the chat and menu checks, so that those close by touch during the
    // opponent's turn too.
    if (state_ != kMyTurn || isTouchTaken()) return false;
    // The confirm button sits over the board; its touch is its own.
    auto* gou = ui::Helper::seekWidgetByName(root_, "btn_gou");
    if (gou && gou->isVisible() && gou->hitTest(at)) return false;
    const Size size = boardImage_->getContentSize();
    const std::optional<BoardPoint> point =
        pointAt({size.width / 2, size.height / 2}, boardImage_->convertToNodeSpace(at));
    // The touch lies on no board point, so it is not claimed.
    if (!point) return false;
    if (placementMode() == 1) {
        // Direct placement needs no following of the finger, so the touch is not claimed either.
        placeStone(point->x, point->y);
        return false;
    }
    // From here the ghost follows the finger. Returning true claims the touch, which brings the
    // later move and end events.
    aiming_ = true;
    showAim(*point, false);
    return true;
}

// While the finger is off the points the ghost stays where it last was; touchEnded decides whether
// the aim counts.
void FivaraOnlinePlayLayer::touchMoved(Vec2 at) {
    if (!aiming_) return;
    const Size size = boardImage_->getContentSize();
    if (auto point =
            pointAt({size.width / 2, size.height / 2}, boardImage_->convertToNodeSpace(at)))
        showAim(*point, false);
}

void FivaraOnlinePlayLayer::touchEnded(Vec2 at) {
    if (!aiming_) return;
    aiming_ = false;
    const Size size = boardImage_->getContentSize();
    const std::optional<BoardPoint> point =
        pointAt({size.width / 2, size.height / 2}, boardImage_->convertToNodeSpace(at));
    // Lifting the finger off the board is the way to cancel. The turn is checked again because it
    // can end while the finger is down.
    if (!point || state_ != kMyTurn) {
        clearAim();
        return;
    }
    showAim(*point, true);
}

void FivaraOnlinePlayLayer::showAim(BoardPoint point, bool confirm) {
    const Size size = boardImage_->getContentSize();
    const Vec2 local = pointPosition({size.width / 2, size.height / 2}, point.x, point.y);
    ghost_->setTexture(stonePicture(mySeat_, true));
    ghost_->setPosition(local);
    ghost_->setVisible(true);
    showGuides(local);
    // The point is kept just when the finger has been lifted. During the drag aim_ stays empty, so
    // confirmAim has nothing to place.
    aim_ = confirm ? point : BoardPoint{};
    if (Node* gou = ui::Helper::seekWidgetByName(root_, "btn_gou")) {
        // The button has a different parent from the stones, so the point goes from board to world
        // and then into that parent's coordinates.
        const Vec2 world = boardImage_->convertToWorldSpace({local.x, local.y + kConfirmLift});
        gou->setPosition(gou->getParent()->convertToNodeSpace(world));
        gou->setVisible(confirm);
    }
}

// Drops the stored point and everything drawn for it. It is called freely, whether or not
// something was aimed at, so it tests for nodes that don't exist yet.
void FivaraOnlinePlayLayer::clearAim() {
    aim_ = BoardPoint{};
    aiming_ = false;
    if (ghost_) ghost_->setVisible(false);
    hideGuides();
    if (root_) lobby::setShown(root_, "btn_gou", false);
}

void FivaraOnlinePlayLayer::confirmAim() {
    // The turn may have ended (a time-out) since the point was aimed at.
    if (state_ != kMyTurn || aim_.x < 0) {
        clearAim();
        return;
    }
    placeStone(aim_.x, aim_.y);
}

// Clocks -------------------------------------------------------------------

void FivaraOnlinePlayLayer::startCountDown(int side, int seconds) {
    // Negative seconds become zero. turnSeconds_ keeps the full length, which the ring and the
    // catch-up in updateClock measure against.
    turnSeconds_ = remaining_ = std::max(0, seconds);
    clockSide_ = side;
    clockStart_ = Clock::instance().nowSeconds();
    // The other side goes back to its resting look, so two clocks never seem to run. 1 - side
    // relies on the two side constants being 0 and 1.
    lobby::setText(slot(1 - side), "text_time", clockText(kDefaultTurnSeconds));
    lobby::setShown(slot(1 - side), "text_countdown", false);
    lobby::setShown(slot(1 - side), "text_time", true);
    if (ProgressTimer* other = ring(1 - side)) other->setVisible(false);
    showClock();
    schedule([this](float dt) { updateClock(dt); }, kClockPeriod, "updateClock");
}

// Clears both sides, since the caller need not know whose clock ran. The small text keeps the last
// time reached.
void FivaraOnlinePlayLayer::stopCountDown() {
    unschedule("updateClock");
    for (int side = 0; side < 2; ++side) {
        lobby::setShown(slot(side), "text_countdown", false);
        lobby::setShown(slot(side), "text_time", true);
        if (ProgressTimer* r = ring(side)) r->setVisible(false);
    }
}

void FivaraOnlinePlayLayer::updateClock(float) {
    remaining_ = std::max(0, remaining_ - 1);
    // After a pause (the device slept) the clock follows real time.
    const int elapsed = static_cast<int>(Clock::instance().nowSeconds() - clockStart_);
    // Ticks missed during a pause are made up here. With a turn of 30 and 25 left, 5 seconds are
    // counted; if 12 have really passed, the clock drops to 18. It never gives time back. Zero
    // does not end the turn: the clock rests there until the server speaks.
    if (elapsed > turnSeconds_ - remaining_) remaining_ = std::max(0, turnSeconds_ - elapsed);
    showClock();
}

// Both texts are written each time and one is shown: the large number from kBigNumberFrom
// downwards, the small clock above it.
void FivaraOnlinePlayLayer::showClock() {
    ui::Widget* s = slot(clockSide_);
    const bool big = remaining_ <= kBigNumberFrom;
    lobby::setText(s, "text_time", clockText(remaining_));
    lobby::setText(s, "text_countdown", std::to_string(remaining_));
    lobby::setShown(s, "text_time", !big);
    lobby::setShown(s, "text_countdown", big);
    if (big) {
        if (Node* number = ui::Helper::seekWidgetByName(s, "text_countdown")) {
            // The last pulse is stopped and the scale put back, so an interrupted one can't leave
            // the number enlarged. A pulse takes 0.4 + 0.4 = 0.8 seconds and fits within a
            // one-second tick.
            number->stopAllActions();
            number->setScale(1.0f);
            number->runAction(Sequence::create({ScaleTo::create(kPulseSeconds, kPulseScale),
                                                ScaleTo::create(kPulseSeconds, 1.0f)})
                                  .get());
        }
    }
    if (ProgressTimer* r = ring(clockSide_)) {
        r->setVisible(true);
        r->setPercentage(ringPercent(remaining_, turnSeconds_));
    }
}

}  // namespace FivaraOnline
