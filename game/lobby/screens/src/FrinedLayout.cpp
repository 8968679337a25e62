/*
 * Builds one row of a player list: a friend, an application, a search result or someone to invite,
 * as the mode says. create stores the person and the mode, then build loads the layout, fills it
 * in and shows the buttons that fit the mode. The row does not act on a press itself: it reports
 * mode, tag and action to the callback given at creation. Widgets are found by name, and a missing
 * one is skipped.
 */
#include "lobby/FrinedLayout.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "friends/FriendChatFileManager.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/ClipString.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/LobbyWidgets.h"
#include "match/Titles.h"
#include "text/TextTables.h"

using namespace engine;

namespace {
// Length that the longer side of an avatar is scaled to.
constexpr float kAvatarSide = 92;
constexpr const char* kOnlineBg = "fivaraOnline_friendListLayer/img_onlineBg.png";
constexpr const char* kOfflineBg = "fivaraOnline_friendListLayer/img_offlineBg.png";
constexpr const char* kInviteBg = "fivaraOnline_inviteLayer/img_bg1.png";
constexpr const char* kBox = "fivaraOnline_friendListLayer/img_playerBox.png";
constexpr const char* kOfflineBox = "fivaraOnline_friendListLayer/img_playerBox1.png";
constexpr const char* kRequested = "fivaraOnline_friendListLayer/btn_add1.png";

std::string stateText(int32_t state) {
    switch (protocol::friendStateOrOffline(state)) {
        case protocol::kFriendFree:
            return LN_Free;
        case protocol::kFriendInGame:
            return LN_In_Game;
        default:
            return LN_Offline;
    }
}
}  // namespace

FrinedLayout::FrinedLayout() = default;

RefPtr<FrinedLayout> FrinedLayout::create(const protocol::friend_info& person, int mode,
                                          ActionCallback callback) {
    auto row = makeRef<FrinedLayout>();
    row->person_ = person;
    row->mode_ = mode;
    // build reads person_ and mode_, so both must be set before it runs.
    row->build(std::move(callback));
    return row;
}

std::string FrinedLayout::nameLine(const protocol::friend_info& person, int mode) {
    std::string line = ClipString(person.nickname);
    // Nickname and remark are clipped separately, so a long nickname cannot push out the remark:
    // "Ann" with remark "Boss" gives "Ann(Boss)". Invite rows show the nickname alone.
    if (mode != kInviteCandidate && !person.remark.empty())
        line += "(" + ClipString(person.remark) + ")";
    return line;
}

std::string FrinedLayout::unreadText(int count) {
    // The limit itself is still shown as a plain number. Were it 99, a count of 99 would give "99"
    // and 100 would give "99+".
    return count > kUnreadShownUpTo ? std::to_string(kUnreadShownUpTo) + "+"
                                    : std::to_string(count);
}

std::string FrinedLayout::defaultAvatar(uint8_t sex) {
    return sex == 1 ? "fivaraOnline_roomLayer/btn_player.png"
                    : "fivaraOnline_roomLayer/btn_player1.png";
}

void FrinedLayout::build(ActionCallback callback) {
    setName("FrinedLayout");
    setTag(static_cast<int>(person_.userId));
    root_ = lobby::addLayout(this, kLayout);
    setContentSize(root_->getContentSize());
    const bool online = protocol::friendStateOrOffline(person_.state) != protocol::kFriendOffline;
    if (auto* bg = ui::Helper::seekWidgetByName<ui::ImageView>(root_, "img_bg")) {
        // Invite rows have their own background whatever the person's state; the other modes
        // choose by online or offline.
        bg->loadTexture(mode_ == kInviteCandidate ? kInviteBg : online ? kOnlineBg : kOfflineBg);
    }
    if (auto* box = ui::Helper::seekWidgetByName<ui::ImageView>(root_, "img_playerBox")) {
        box->loadTexture(online || mode_ == kInviteCandidate ? kBox : kOfflineBox);
    }
    showAvatar();
    lobby::setText(root_, "text_name", nameLine(person_, mode_));
    lobby::setText(root_, "text_title", getChenghao(static_cast<int>(person_.points)));
    lobby::setShown(root_, "text_state", mode_ == kFriend);
    lobby::setText(root_, "text_state", stateText(person_.state));
    lobby::setShown(root_, "text_id", mode_ == kSearchResult);
    lobby::setText(root_, "text_id", LN_User_ID + std::to_string(person_.userId));
    // A search can turn up someone who is already a friend. The added mark then takes the place of
    // the add button, so the two are not shown together.
    const bool isFriend = SaveFriendSystemMoudle::getInstance()->checkFriendByID(person_.userId);
    lobby::setShown(root_, "btn_add", mode_ == kSearchResult && !isFriend);
    lobby::setShown(root_, "img_added", mode_ == kSearchResult && isFriend);
    lobby::setShown(root_, "btn_agree", mode_ == kApplication);
    lobby::setShown(root_, "btn_no", mode_ == kApplication);
    lobby::setShown(root_, "btn_invite", mode_ == kInviteCandidate);
    showUnread();

    const int mode = mode_, tag = getTag();
    // Makes one handler per button, each with its own action. The callback, mode and tag are
    // captured by value, so the handlers need no pointer to the row, and an empty callback turns a
    // press into nothing.
    auto report = [callback, mode, tag](int action) {
        return [callback, mode, tag, action] {
            if (callback) callback(mode, tag, action);
        };
    };
    lobby::onRelease(root_, "btn_add", report(kAdd));
    lobby::onRelease(root_, "btn_agree", report(kAccept));
    lobby::onRelease(root_, "btn_no", report(kRefuse));
    lobby::onRelease(root_, "btn_invite", report(kInvite));
    lobby::onRelease(root_, "btn_player", report(kOpen));
}

void FrinedLayout::showAvatar() {
    auto* avatar = ui::Helper::seekWidgetByName<ui::Button>(root_, "btn_player");
    if (!avatar) return;
    const std::string file = lobby::avatarFile(person_.userId);
    // The default picture, chosen by sex, stands in when there is no avatar file for this user.
    avatar->loadTextureNormal(file.empty() ? defaultAvatar(person_.sex) : file);
    // Downloaded pictures come in any size: the face keeps its place.
    const Size s = avatar->getContentSize();
    // Scaling by the longer side keeps the proportions and fits the picture into the square: 184
    // by 92 is scaled by 0.5 and shows as 92 by 46. The check on side avoids a division by zero
    // for a picture without a size.
    const float side = std::max(s.width, s.height);
    if (side > 0) avatar->setScale(kAvatarSide / side);
}

void FrinedLayout::showUnread() {
    // The chat store is asked for friend rows alone; the other modes count as 0, which hides the
    // badge.
    const int count =
        mode_ == kFriend
            ? FriendChatFileManager::getInstance()->FriendHasUpdateMessage(person_.userId)
            : 0;
    lobby::setShown(root_, "img_newMessage", count > 0);
    lobby::setText(root_, "text_newMessage", unreadText(count));
}

void FrinedLayout::markRequested() {
    auto* add = ui::Helper::seekWidgetByName<ui::Button>(root_, "btn_add");
    if (!add) return;
    add->loadTextureNormal(kRequested);
    // The disabled look needs the same picture, because the button is disabled right after and
    // would otherwise change its appearance.
    add->loadTextureDisabled(kRequested);
    add->setEnabled(false);
}
