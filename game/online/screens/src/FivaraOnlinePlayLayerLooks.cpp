// The online table's looks around the game itself: quick chat, the start
// animation and the first-move mark, the players' pictures and titles, the
// points and records a finished game brings, the guide lines while aiming,
// the play-time statistic and the room's banner advert.
#include <cstdio>
#include <limits>

#include "bridge/PlatformBridge.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "match/Statistics.h"
#include "match/Titles.h"
#include "online/FivaraOnlinePlayScene.h"
#include "protocol/Commands.h"
#include "sound/SoundEffects.h"
#include "text/LanguageCode.h"

using namespace engine;

namespace FivaraOnline {

namespace {
constexpr const char* kChatButton = "btn_chat";
constexpr const char* kChatPicture = "fivaraOnline_playLayer/btn_chat.png";
constexpr const char* kChatRestingPicture = "fivaraOnline_playLayer/btn_chat_an.png";
constexpr const char* kChatPanel = "dl_chat";
constexpr const char* kBubble = "Image_chat";
// The pause between phrases is checked this often, so the button can wake up to half a second
// late.
constexpr float kChatCheckPeriod = 0.5f;
// Hold and fade together keep a phrase up for 1.0 + 1.5 = 2.5 seconds.
constexpr float kBubbleHoldSeconds = 1.0f;
constexpr float kBubbleFadeSeconds = 1.5f;

constexpr const char* kFirstMoveMark = "img_xianshou";
constexpr const char* kStartAnimation = "start_animation";
constexpr int kStartAnimationZOrder = 900;
constexpr float kStartFadeSeconds = 0.5f;
constexpr float kStartHoldSeconds = 1.0f;

constexpr float kAvatarCheckPeriod = 1.0f;

constexpr const char* kFiveTitle = "img_wuzilianzhu";
constexpr int kFiveTitleZOrder = 999;

constexpr const char* kGuideAcross = "img_heng";
constexpr const char* kGuideDown = "img_shu";

// For example, img_heng becomes fivaraOnline_playLayer/img_heng.png.
std::string playLayerPicture(const char* name) {
    return std::string("fivaraOnline_playLayer/") + name + ".png";
}

bool atFriendTable() {
    const protocol::room_info* room = SaveSelectGameModule::getInstance()->getCurrentRoom();
    // With no current room the table counts as an ordinary one.
    return room && room->roomType == protocol::room_info::kFriendRoomType;
}
}  // namespace

// Runs once from initUI, after the board node exists. It wires the chat and hides what belongs to
// a running game; startLooks and offerChat bring that out later.
void FivaraOnlinePlayLayer::initLooks() {
    if (auto* chat = ui::Helper::seekWidgetByName<ui::Button>(root_, kChatButton))
        chat->loadTextureDisabled(kChatRestingPicture);
    lobby::onRelease(root_, kChatButton, [this] { toggleChatPanel(); });
    // Phrases are numbered from 1, in the button names, in the messages and in the bubble pictures
    // alike. Each handler captures its own number by value.
    for (int phrase = 1; phrase <= kChatPhrases; ++phrase) {
        lobby::onRelease(root_, "Button_chat_" + std::to_string(phrase),
                         [this, phrase] { sendChat(phrase); });
    }
    hideChat();
    for (int side = 0; side < 2; ++side) lobby::setShown(slot(side), kBubble, false);
    lobby::setShown(slot(kOwnClock), kFirstMoveMark, false);

    guideAcross_ = Sprite::create(playLayerPicture(kGuideAcross));
    guideAcross_->setName(kGuideAcross);
    guideDown_ = Sprite::create(playLayerPicture(kGuideDown));
    guideDown_->setName(kGuideDown);
    // The guides are children of the board, so showGuides can place them with the same local point
    // as the ghost.
    for (Sprite* guide : {guideAcross_.get(), guideDown_.get()}) {
        guide->setVisible(false);
        boardImage_->addChild(guide, kMarkZOrder);
    }
}

// Quick chat ----------------------------------------------------------------

// One rule wherever the button appears (the game's start and the return to
// a running game): the Chinese interfaces, and not at a friend table, where
// friends have their own chat.
bool FivaraOnlinePlayLayer::chatOffered() const {
    const int code = getLanguageCode();
    return (code == kLanguageSimplifiedChinese || code == kLanguageTraditionalChinese) &&
           !atFriendTable();
}

void FivaraOnlinePlayLayer::offerChat() {
    if (!chatOffered()) return;
    lobby::setShown(root_, kChatButton, true);
    // Called once directly so that the button is right at once rather than after the first half
    // second. A pause begun in an earlier game still counts, because hideChat leaves lastChatMs_
    // alone.
    updateChatBtn(0);
    schedule([this](float dt) { updateChatBtn(dt); }, kChatCheckPeriod, "updateChatBtn");
}

// The periodic check stops along with the button, so nothing goes on updating a hidden one.
void FivaraOnlinePlayLayer::hideChat() {
    unschedule("updateChatBtn");
    lobby::setShown(root_, kChatButton, false);
    lobby::setShown(root_, kChatPanel, false);
}

// The return value says whether a panel was really open: touchBegan uses it to swallow the touch,
// toggleChatPanel to decide between closing and opening.
bool FivaraOnlinePlayLayer::closeChatPanel() {
    Node* panel = ui::Helper::seekWidgetByName(root_, kChatPanel);
    if (!panel || !panel->isVisible()) return false;
    panel->setVisible(false);
    return true;
}

void FivaraOnlinePlayLayer::toggleChatPanel() {
    if (closeChatPanel()) return;
    lobby::setShown(root_, kChatPanel, true);
}

void FivaraOnlinePlayLayer::setChatButtonEnabled(bool enabled) {
    auto* chat = ui::Helper::seekWidgetByName<ui::Button>(root_, kChatButton);
    // The check runs twice a second, so an unchanged state returns before any picture is loaded
    // again.
    if (!chat || chat->isEnabled() == enabled) return;
    chat->loadTextureNormal(enabled ? kChatPicture : kChatRestingPicture);
    chat->setEnabled(enabled);
}

void FivaraOnlinePlayLayer::sendChat(int phrase) {
    // The panel closes whatever follows, even if the phrase is then refused.
    closeChatPanel();
    const int64_t now = Clock::instance().nowMs();
    if (phrase < 1 || phrase > kChatPhrases) return;
    // The panel may have been opened before the last phrase went.
    if (lastChatMs_ != 0 && now - lastChatMs_ < kChatPauseMs) return;
    // The user's bubble appears without waiting for the server; dealGetMsg drops the echo, which
    // would start it over.
    showBubble(kOwnClock, phrase);
    logic_->sendTableBody(protocol::kCmdChat, GameChatStruct{phrase, mySeat_});
    lastChatMs_ = now;
    setChatButtonEnabled(false);
}

// Only ever wakes the button; sendChat is what puts it to rest.
void FivaraOnlinePlayLayer::updateChatBtn(float) {
    if (lastChatMs_ == 0 || Clock::instance().nowMs() - lastChatMs_ >= kChatPauseMs)
        setChatButtonEnabled(true);
}

void FivaraOnlinePlayLayer::dealGetMsg(GameChatStruct* chat) {
    // The server sends the user's own phrase back too; its bubble is up already.
    if (!chat || chat->seat != otherSeat_ || chat->phrase < 1 || chat->phrase > kChatPhrases)
        return;
    showBubble(kOpponentClock, chat->phrase);
}

// One bubble per side is used again for each phrase, so a new phrase replaces the one still
// showing.
void FivaraOnlinePlayLayer::showBubble(int side, int phrase) {
    auto* bubble = ui::Helper::seekWidgetByName<ui::ImageView>(slot(side), kBubble);
    if (!bubble) return;
    char picture[64];
    std::snprintf(picture, sizeof picture, "fivaraOnline_playLayer/chat_%d_1.png", phrase);
    bubble->loadTexture(picture);
    // A fade still running from the phrase before would hide the new one early, and a finished one
    // has left the opacity at 0. Both are undone before the bubble is shown.
    bubble->stopAllActions();
    bubble->setOpacity(255);
    bubble->setVisible(true);
    bubble->runAction(Sequence::create({DelayTime::create(kBubbleHoldSeconds),
                                        FadeOut::create(kBubbleFadeSeconds), Hide::create()})
                          .get());
}

// The game's start -----------------------------------------------------------

void FivaraOnlinePlayLayer::startLooks() {
    if (auto* mark = ui::Helper::seekWidgetByName<ui::ImageView>(slot(kOwnClock), kFirstMoveMark)) {
        // Seat 0 moves first and gets img_xianshou; the other seat gets the second picture in the
        // same place.
        mark->loadTexture(playLayerPicture(mySeat_ == 0 ? "img_xianshou" : "img_xianshou1"));
        mark->setVisible(true);
    }
    playStartAnimation();
    offerChat();
}

// A banner over the board with "the game starts", then the user's side.
void FivaraOnlinePlayLayer::playStartAnimation() {
    // Removes an animation still running from an earlier start, so two never overlap.
    removeChildByName(kStartAnimation);
    auto group = Node::create();
    group->setName(kStartAnimation);
    group->setPosition(boardImage_->convertToWorldSpace(
        {boardImage_->getContentSize().width / 2, boardImage_->getContentSize().height / 2}));
    addChild(group, kStartAnimationZOrder);

    // A sprite starts invisible, waits for after, fades in, stays for hold and fades out. The
    // timing of the whole animation comes from these two numbers.
    auto appear = [](Sprite* sprite, float after, float hold) {
        sprite->setOpacity(0);
        sprite->runAction(
            Sequence::create({DelayTime::create(after), FadeIn::create(kStartFadeSeconds),
                              DelayTime::create(hold), FadeOut::create(kStartFadeSeconds)})
                .get());
    };
    // The title needs 0.5 + 1.0 + 0.5 = 2.0 seconds, so the side begins at 2.0, just when the
    // title has gone.
    const float second = 2 * kStartFadeSeconds + kStartHoldSeconds;  // when the side shows
    auto banner = Sprite::create(playLayerPicture("img_start3"));
    auto title = Sprite::create(playLayerPicture("start_3"));
    auto side = Sprite::create(playLayerPicture(mySeat_ == 0 ? "start_1" : "start_2"));
    for (Sprite* s : {banner.get(), title.get(), side.get()}) group->addChild(s);
    appear(banner.get(), 0, second + kStartHoldSeconds + kStartFadeSeconds);
    appear(title.get(), 0, kStartHoldSeconds);
    appear(side.get(), second, kStartHoldSeconds);
    // The group removes itself after 2.0 + 1.0 + 1.0 = 4.0 seconds, when the side has faded out,
    // and takes its sprites with it.
    group->runAction(
        Sequence::create({DelayTime::create(second + kStartHoldSeconds + 2 * kStartFadeSeconds),
                          RemoveSelf::create()})
            .get());
}

// Players --------------------------------------------------------------------

void FivaraOnlinePlayLayer::showAvatar(int seat, const player_info& player) {
    // Uses the avatar file if there already is one, otherwise a stock picture chosen by the
    // player's sex.
    auto* head = ui::Helper::seekWidgetByName<ui::ImageView>(slotOfSeat(seat), "img_head");
    if (!head) return;
    const std::string file = lobby::avatarFile(player.userId);
    if (!file.empty()) {
        head->loadTexture(file);
    } else {
        head->loadTexture(player.sex == 1 ? "fivaraOnline_roomLayer/btn_player.png"
                                          : "fivaraOnline_roomLayer/btn_player1.png");
    }
    if (seat != otherSeat_) return;
    // The logic fetches the opponent's avatar at the pairing; it lands later.
    awaitedAvatar_ = file.empty() && !player.avatarUrl.empty() ? player.userId : 0;
    // 0 means nothing is awaited. The check runs while the opponent has an avatar address but no
    // file yet; a later call for another opponent replaces the id or stops the check.
    if (awaitedAvatar_ != 0) {
        schedule([this](float dt) { updateImage(dt); }, kAvatarCheckPeriod, "updateImage");
    } else {
        unschedule("updateImage");
    }
}

void FivaraOnlinePlayLayer::updateImage(float) {
    const std::string file = awaitedAvatar_ != 0 ? lobby::avatarFile(awaitedAvatar_) : "";
    // Not there yet: the stock picture stays and the next second tries again, with no limit on the
    // number of tries.
    if (awaitedAvatar_ != 0 && file.empty()) return;
    if (auto* head = ui::Helper::seekWidgetByName<ui::ImageView>(slot(kOpponentClock), "img_head");
        head && !file.empty()) {
        head->loadTexture(file);
    }
    // Clearing the id and the schedule together ends the wait, even if the slot has no head to
    // show the picture in.
    awaitedAvatar_ = 0;
    unschedule("updateImage");
}

// Reads the cached players, so after a game it has to run once the new totals are stored. A seat
// without a cached player keeps its old text.
void FivaraOnlinePlayLayer::showTitles() {
    auto* users = SaveUserInfoModule::getInstance();
    for (int seat : {mySeat_, otherSeat_}) {
        if (const player_info* p = users->getPlayerInfo(seat))
            lobby::setText(slotOfSeat(seat), "text_title",
                           getChenghao(static_cast<int>(p->points)));
    }
}

// The game's end -------------------------------------------------------------

int64_t FivaraOnlinePlayLayer::pointsAfterGame(int64_t total, int64_t change) {
    int64_t after = 0;
    // The change comes from the wire: an absurd one saturates, never wraps.
    if (__builtin_add_overflow(total, change, &after))
        after =
            change > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    if (after >= kPointsFloor) return after;
    // A loss stops at the floor but never lifts a total already below it. With floor F, F+30
    // losing 50 gives F, and F-20 losing 5 stays F-20. A gain or a draw raises a low total to at
    // least F: F-20 winning 5 gives F.
    return change < 0 && total < kPointsFloor ? total : kPointsFloor;
}

// The result in the cached players and the login reply; the change of a
// floored total is rewritten to what was really added.
void FivaraOnlinePlayLayer::recordResult(GameOverStruct& over) {
    // Without a valid seat there is no telling which change is the user's, and the seat is used as
    // an index just below.
    if (mySeat_ < 0 || mySeat_ > 1) return;
    auto* users = SaveUserInfoModule::getInstance();
    // Taken before the loop, which rewrites over.change. The login total further down needs the
    // change as the server sent it.
    const int64_t mine = over.change[mySeat_];
    for (int seat : {mySeat_, otherSeat_}) {
        const player_info* cached = users->getPlayerInfo(seat);
        if (!cached) continue;
        player_info p = *cached;
        const bool user = seat == mySeat_;
        // The user's change decides the result for both players. With +10 the user gets the win
        // and the opponent the loss; with -10 it is the other way round; 0 is a draw for both.
        if (mine == 0) {
            ++p.draws;
        } else if ((mine > 0) == user) {
            ++p.wins;
        } else {
            ++p.losses;
        }
        const int64_t after = pointsAfterGame(p.points, over.change[seat]);
        // What the result layer will show: a loss of 50 from 30 above the floor becomes -30.
        over.change[seat] = after - p.points;
        p.points = after;
        users->addPlayerInfo(p);
    }
    // The login reply keeps its own total, so the change is applied to that one separately, under
    // the same floor.
    if (const protocol::user_back* login = users->getUserLogonResult()) {
        protocol::user_back updated = *login;
        updated.points = pointsAfterGame(updated.points, mine);
        users->setUserLogonResult(updated);
    }
    showTitles();
}

// The title has no timer of its own; it stays until resetTable removes it by name.
void FivaraOnlinePlayLayer::showFiveTitle() {
    wuzilianzhuSound();
    removeChildByName(kFiveTitle);
    auto title = Sprite::create(playLayerPicture(kFiveTitle));
    title->setName(kFiveTitle);
    title->setPosition({360, 1000});
    addChild(title, kFiveTitleZOrder);
}

// Aiming ---------------------------------------------------------------------

void FivaraOnlinePlayLayer::showGuides(Vec2 local) {
    const Size size = boardImage_->getContentSize();
    // Each line stays centred along its own length and moves only across it, so the two cross at
    // the aimed point.
    guideAcross_->setPosition({size.width / 2, local.y});
    guideDown_->setPosition({local.x, size.height / 2});
    guideAcross_->setVisible(true);
    guideDown_->setVisible(true);
}

void FivaraOnlinePlayLayer::hideGuides() {
    if (guideAcross_) guideAcross_->setVisible(false);
    if (guideDown_) guideDown_->setVisible(false);
}

// Play time and the advert ----------------------------------------------------

void FivaraOnlinePlayLayer::startPlayTime() {
    // The flag keeps starts and stops in pairs. Entering and returning to the foreground may both
    // start the count, and leaving and going to the background may both stop it.
    if (playTimeOpen_) return;
    playTimeOpen_ = true;
    Stat_GameStartTime();
}

void FivaraOnlinePlayLayer::stopPlayTime() {
    if (!playTimeOpen_) return;
    playTimeOpen_ = false;
    Stat_GameStopTime(kPlayTimeName);
}

void FivaraOnlinePlayLayer::enterBackground() {
    stopPlayTime();
}

void FivaraOnlinePlayLayer::enterForeground() {
    // A table that is not on stage must not start a count, as there may be no onExit to come that
    // would end it.
    if (isRunning()) startPlayTime();
}

void FivaraOnlinePlayLayer::showRoomAdvert() {
    const protocol::room_info* room = SaveSelectGameModule::getInstance()->getCurrentRoom();
    // The flag limits this to one banner per visit and tells stopLooks that the banner is this
    // table's to hide.
    if (!room || !room->showAdvert || advertShown_) return;
    advertShown_ = true;
    TavrinAd::showBanner();
}

void FivaraOnlinePlayLayer::stopLooks() {
    stopPlayTime();
    // A banner this table did not show is left alone.
    if (advertShown_) TavrinAd::hideBanner();
    advertShown_ = false;
}

namespace {
// Finds the table by type among the scene's direct children, so derived tables such as the friend
// table are found as well. Null means the scene has none and the event is dropped.
FivaraOnlinePlayLayer* tableOf(Node* scene) {
    for (const auto& child : scene->getChildren())
        if (auto* table = dynamic_cast<FivaraOnlinePlayLayer*>(child.get())) return table;
    return nullptr;
}
}  // namespace

void FivaraOnlinePlayScene::EnterBackGround() {
    if (FivaraOnlinePlayLayer* table = tableOf(this)) table->enterBackground();
}

void FivaraOnlinePlayScene::EnterForeGround() {
    if (FivaraOnlinePlayLayer* table = tableOf(this)) table->enterForeground();
}

}  // namespace FivaraOnline
