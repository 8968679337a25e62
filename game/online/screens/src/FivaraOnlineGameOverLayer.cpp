/*
 * Turns a finished game's result message into a dialog and hands the player's choice back to the
 * table. init() reads the player's own entry in over_.change for the title picture and the points,
 * and gameOverResultLine() reads the same entry to word the reason from this player's side. The
 * room part of that line comes from the room currently selected in the lobby. Close and play again
 * both end in finish(), which takes the layer down before reporting; the share and player buttons
 * leave it open.
 */
#include "online/FivaraOnlineGameOverLayer.h"

#include "bridge/PlatformBridge.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "lobby/FivaraPlayerInfoLayer.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "text/GameText.h"

using namespace engine;

namespace FivaraOnline {

namespace {
constexpr uint8_t kShade = 150;
const char* const kSeparator = "，";

std::string roomText(int roomLevel, bool friendTable) {
    if (friendTable) return getStrByLanguage(IDX_LN_Friend_Filed, 0);
    switch (roomLevel) {
        case 1:
            return getStrByLanguage(IDX_LN_New_Field, 0);
        case 2:
            return getStrByLanguage(IDX_LN_General_Field, 0);
        case 3:
            return getStrByLanguage(IDX_LN_Advanced_Field, 0);
        default:
            return "";
    }
}

// The reason is the same for both seats, so won picks the wording: after a time-out the winner
// reads that the opponent ran out of time, the loser that they did. A draw arrives here as not
// won.
std::string reasonText(const protocol::GameOverStruct& over, bool won) {
    using Reason = protocol::GameOverStruct::Reason;
    switch (over.reason) {
        case Reason::kOnBoard:
            // An end on the board covers two cases, and only hasFive() tells a line of five from a
            // draw.
            return getStrByLanguage(over.hasFive() ? IDX_LN_Five_Piece_Renju : IDX_LN_Game_Drawn,
                                    0);
        case Reason::kTimeOut:
            return getStrByLanguage(won ? IDX_LN_Opponent_OverTime : IDX_LN_Own_OverTime, 0);
        case Reason::kGaveUp:
            return getStrByLanguage(won ? IDX_LN_Opponent_Give_up : IDX_LN_Own_Give_up, 0);
        case Reason::kLeft:
            return won ? getStrByLanguage(IDX_LN_Opponent_Strong_Back, 0) : "";
        default:
            return "";
    }
}
}  // namespace

std::string gameOverResultLine(const protocol::GameOverStruct& over, int mySeat, int rounds,
                               int roomLevel, bool friendTable) {
    // The range test must come first because mySeat indexes the array. With changes of 10 and -10,
    // seat 0 has won and seat 1 has not; a change of 0 is no win.
    const bool won = mySeat >= 0 && mySeat <= 1 && over.change[mySeat] > 0;
    return roomText(roomLevel, friendTable) + kSeparator +
           getStrByLanguage(IDX_LN_Bout_Num, rounds) + kSeparator + reasonText(over, won);
}

RefPtr<FivaraOnlineGameOverLayer> FivaraOnlineGameOverLayer::create(
    const protocol::GameOverStruct& over, int mySeat, int otherSeat, int rounds) {
    auto layer = makeRef<FivaraOnlineGameOverLayer>(over, mySeat, otherSeat, rounds);
    layer->init();
    return layer;
}

FivaraOnlineGameOverLayer::FivaraOnlineGameOverLayer(const protocol::GameOverStruct& over,
                                                     int mySeat, int otherSeat, int rounds)
    : LayerColor({0, 0, 0, kShade}),
      over_(over),
      mySeat_(mySeat),
      otherSeat_(otherSeat),
      rounds_(rounds) {}

bool FivaraOnlineGameOverLayer::init() {
    setName(kName);
    lobby::swallowTouches(this);
    root_ = lobby::addLayout(this, kLayout);
    // A seat outside 0 and 1 counts as no change, which shows the draw picture and "0".
    const int64_t mine = mySeat_ >= 0 && mySeat_ <= 1 ? over_.change[mySeat_] : 0;
    const char* title = mine > 0   ? "fivaraOnline_gameOver/img_win.png"
                        : mine < 0 ? "fivaraOnline_gameOver/img_lose.png"
                                   : "fivaraOnline_gameOver/img_draw.png";
    if (auto* image = ui::Helper::seekWidgetByName<ui::ImageView>(root_, "img_title"))
        image->loadTexture(title);
    // std::to_string writes a minus but no plus, so gains get theirs here: 20 gives "+20", -20
    // stays "-20".
    lobby::setText(root_, "text_change", (mine > 0 ? "+" : "") + std::to_string(mine));
    const protocol::room_info* room = SaveSelectGameModule::getInstance()->getCurrentRoom();
    const bool friendTable = room && room->roomType == protocol::room_info::kFriendRoomType;
    resultLine_ = gameOverResultLine(over_, mySeat_, rounds_, room ? room->level : 0, friendTable);
    lobby::setText(root_, "text_result", resultLine_);
    lobby::onRelease(root_, "btn_close", [this] { finish(kClose); });
    lobby::onRelease(root_, "btn_continue", [this] { finish(kPlayAgain); });
    lobby::onRelease(root_, "btn_share", [] { shareApp(-1); });
    lobby::onRelease(root_, "btn_playerBox", [this] { openPlayerBox(); });
    return true;
}

// The opponent's information panel, while the opponent is still at the table.
void FivaraOnlineGameOverLayer::openPlayerBox() {
    // Looked up at the press, not when the layer is built, since the opponent may have left in
    // between.
    const protocol::player_info* other =
        SaveUserInfoModule::getInstance()->getPlayerInfo(otherSeat_);
    Node* parent = getParent();
    // The name check keeps a second press from stacking another panel.
    if (!other || !parent || parent->getChildByName(FivaraPlayerInfoLayer::kName)) return;
    parent->addChild(FivaraPlayerInfoLayer::createLayer(otherSeat_, other), kZOrder + 1,
                     FivaraPlayerInfoLayer::kName);
}

void FivaraOnlineGameOverLayer::finish(int action) {
    // Removal may drop the last outside reference, so this one keeps the layer alive until the
    // callback has returned.
    RefPtr<FivaraOnlineGameOverLayer> keep(this);
    Callback callback = callback_;
    removeFromParent();
    if (callback) callback(action);
}

}  // namespace FivaraOnline
