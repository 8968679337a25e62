/*
 * Shows one person's details and offers adding, or else deleting, chatting and a remark, depending
 * on whether the friend cache knows that person. createLayer() stores the record before init()
 * fills the widgets from it; afterwards a repeating timer runs showButtons() so the choices follow
 * the cache while the panel is open. Requests go out through FriendSystemLogic, and the outcome of
 * a remark change comes back through getChangeBeiZhuResult().
 */
#include "lobby/FriendInfoLayer.h"

#include "bridge/PlatformBridge.h"
#include "engine/TextInput.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextField.h"
#include "friends/ForbiddenWordCheck.h"
#include "friends/FriendChatFileManager.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/FriendChatLayer.h"
#include "lobby/FrinedLayout.h"
#include "lobby/LobbyServices.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/SaveUserInfoModule.h"
#include "match/Titles.h"
#include "text/GameText.h"
#include "text/TextTables.h"

using namespace engine;

namespace {
constexpr int kPanelZOrder = 999;

SaveFriendSystemMoudle* cache() {
    return SaveFriendSystemMoudle::getInstance();
}
std::string percent(int part, int total) {
    // Integer division rounds down, so 2 of 3 gives "66%". With no games played the result is a
    // plain "0" without the sign, and the division by zero is avoided.
    return total > 0 ? std::to_string(part * 100 / total) + "%" : "0";
}
ui::TextField* remarkField(Node* root) {
    return ui::Helper::seekWidgetByName<ui::TextField>(root, "tf_beizhu");
}
}  // namespace

RefPtr<FriendInfoLayer> FriendInfoLayer::createLayer(const protocol::friend_info& person,
                                                     bool fromInvite) {
    auto panel = makeRef<FriendInfoLayer>();
    // Both fields have to be set before init(), which reads person_ for nearly every label.
    panel->person_ = person;
    panel->fromInvite_ = fromInvite;
    panel->init();
    return panel;
}

std::string FriendInfoLayer::stateLine(const protocol::friend_info& person) {
    switch (protocol::friendStateOrOffline(person.state)) {
        case protocol::kFriendFree:
            return LN_Free;
        case protocol::kFriendInGame:
            return LN_In_Game;
        default:
            // The day count is added from one full day on: 3 gives LN_Offline, "3", LN_Day, while
            // 0 gives LN_Offline alone.
            return person.daysOffline >= 1
                       ? LN_Offline + std::to_string(person.daysOffline) + LN_Day
                       : LN_Offline;
    }
}

bool FriendInfoLayer::init() {
    initPanel(kName, kLayout);
    initToast();
    lobby::setShown(root(), "dl_editor", false);
    lobby::setShown(root(), "img_wait", false);
    lobby::setShown(root(), "img_beizhuWait", false);
    lobby::setShown(root(), "dl_delete", false);
    lobby::setShown(root(), "dl_opponent", true);
    lobby::setShown(root(), "text_state", true);

    // Escapes are not part of the total but are measured against it: 20 wins, 15 losses and 5
    // draws make 40 games, so 4 escapes show as 10%.
    const int total = person_.wins + person_.losses + person_.draws;
    lobby::setText(root(), "text_name", lobby::displayName(person_.nickname));
    lobby::setText(root(), "text_id", LN_User_ID + std::to_string(person_.userId));
    lobby::setText(root(), "text_title", getChenghao(static_cast<int>(person_.points)));
    lobby::setText(root(), "text_integral", std::to_string(person_.points));
    lobby::setText(root(), "text_games", getStrByLanguage(IDX_LN_several_Game, total));
    lobby::setText(root(), "text_winRate", percent(person_.wins, total));
    lobby::setText(root(), "text_escapeRate", percent(person_.escapes, total));
    lobby::setText(root(), "text_state", stateLine(person_));

    if (ui::TextField* field = remarkField(root())) field->setMaxLength(kRemarkBytes);
    showRemark();
    // The two remark buttons are looked up inside dl_beizhu and not from the root, so a button of
    // the same name elsewhere in the layout is not taken by mistake.
    if (ui::Widget* remark = ui::Helper::seekWidgetByName(root(), "dl_beizhu")) {
        lobby::onRelease(remark, "btn_beizhu", [this] {
            if (ui::TextField* field = remarkField(root())) field->attachWithIME();
        });
        lobby::onRelease(remark, "btn_ok", [this] { submitRemark(); });
    }
    lobby::onRelease(root(), "btn_close", [this] {
        // The keyboard is let go first, so that it does not stay tied to the remark field of a
        // closed panel.
        TextInput::getInstance()->detach();
        close();
    });
    lobby::onRelease(root(), "btn_add", [this] { add(); });
    // Deleting takes two presses: this one only opens the question, and btn_yes sends the request.
    lobby::onRelease(root(), "btn_delete", [this] { lobby::setShown(root(), "dl_delete", true); });
    lobby::onRelease(root(), "btn_yes", [this] {
        lobby::setShown(root(), "dl_delete", false);
        FriendSystemLogic::getInstance()->sendDeleteOperate(person_.userId);
        // The panel closes without waiting for the answer to the deletion.
        close();
    });
    lobby::onRelease(root(), "btn_no", [this] { lobby::setShown(root(), "dl_delete", false); });
    lobby::onRelease(root(), "btn_chat", [this] { openChat(); });
    // Run once by hand, since the timer below would otherwise leave the layout's own button states
    // on screen until its first tick.
    showButtons();
    schedule([this](float) { showButtons(); }, kRecheckSeconds, "recheck");
    return true;
}

void FriendInfoLayer::showButtons() {
    // Asked afresh on each call, so a friendship that starts or ends while the panel is open swaps
    // the add button for the delete, chat and remark widgets, or back.
    const bool isFriend = cache()->checkFriendByID(person_.userId);
    lobby::setShown(root(), "btn_add", !isFriend);
    lobby::setShown(root(), "btn_delete", isFriend);
    lobby::setShown(root(), "btn_chat", isFriend);
    lobby::setShown(root(), "dl_beizhu", isFriend);
    const int unread = FriendChatFileManager::getInstance()->FriendHasUpdateMessage(person_.userId);
    // The badge needs both conditions: unread messages kept for someone who is no longer a friend
    // do not show it.
    lobby::setShown(root(), "img_newMessage", isFriend && unread > 0);
    lobby::setText(root(), "text_newMessage", FrinedLayout::unreadText(unread));
}

void FriendInfoLayer::showRemark() {
    ui::TextField* field = remarkField(root());
    if (!field) return;
    // The cached record wins because it can be newer than the copy taken when the panel opened;
    // person_ serves for people who are not in the cache.
    const protocol::friend_info* f = cache()->getFriendInfoByID(person_.userId);
    const std::string remark = f ? f->remark : person_.remark;
    field->setString(remark);
    field->setPlaceHolder(LN_Add_Remarks);
}

void FriendInfoLayer::submitRemark() {
    ui::TextField* field = remarkField(root());
    const std::string remark = field ? field->getString() : "";
    // Recorded ahead of the word check, so rejected remarks are counted too.
    SaveUserInfoModule::getInstance()->setHaoYouStatis("gaibeizhu");
    std::string word;
    // Zero already means a hit, only a negative result lets the remark through. On a hit the field
    // keeps its text and the keyboard stays up, so the player can correct it.
    if (check_forbid2(remark, word) >= 0) {
        tavrin::common::showToast(LN_Illegall_Input);
        return;
    }
    TextInput::getInstance()->detach();
    // The wait picture appears only if the request was taken; getChangeBeiZhuResult() hides it
    // again.
    if (FriendSystemLogic::getInstance()->sendChangeBeiZhu(remark, person_.userId))
        lobby::setShown(root(), "img_beizhuWait", true);
}

void FriendInfoLayer::getChangeBeiZhuResult(bool ok) {
    lobby::setShown(root(), "img_beizhuWait", false);
    tavrin::common::showToast(ok ? LN_Modify_Success : LN_Modify_Failed);
    // Puts the cached remark back into the field, so after a failure the player does not keep
    // looking at text that was not accepted.
    showRemark();
}

void FriendInfoLayer::add() {
    SaveUserInfoModule::getInstance()->setHaoYouStatis("youxitianjia");
    // The limit is tested first, so with a full list even an existing friend gets the limit
    // message. Exactly kMaxFriends friends already counts as full.
    if (cache()->getFriendCount() >= static_cast<int>(SaveFriendSystemMoudle::kMaxFriends)) {
        tavrin::common::showToast(LN_Self_Friend_Num_Limit);
    } else if (cache()->checkFriendByID(person_.userId)) {
        tavrin::common::showToast(LN_Already_is_Friend);
    } else {
        FriendSystemLogic::getInstance()->sendAddOperate(person_.userId);
        close();
    }
}

// Gathers what the chat panel needs about both sides. The cached friend record is preferred over
// the one passed in, and without a login reply the player's own id and name keep the defaults of
// _chat_info.
_chat_info FriendInfoLayer::chatInfoFor(const protocol::friend_info& someone) {
    _chat_info info;
    const protocol::friend_info* f = cache()->getFriendInfoByID(someone.userId);
    const protocol::friend_info& person = f ? *f : someone;
    if (const protocol::user_back* user = lobby::services().loginReply()) {
        info.userId = user->userId;
        info.userName = user->nickname;
    }
    info.friendId = person.userId;
    info.friendName = person.nickname;
    const std::string avatar = lobby::avatarFile(person.userId);
    // With no avatar file for this person, a default picture is chosen by sex.
    info.avatarPath = avatar.empty() ? FrinedLayout::defaultAvatar(person.sex) : avatar;
    info.route1 = person.detail1;
    info.route2 = person.detail2;
    info.state = protocol::friendStateOrOffline(person.state);
    return info;
}

void FriendInfoLayer::openChat() {
    TextInput::getInstance()->detach();
    // The chat goes under the overlay parent and not under this panel, so it stays when the panel
    // closes. The parent is looked up while this panel is still attached, hence close() comes
    // last.
    lobby::overlayParentOf(this)->addChild(FriendChatLayer::create(chatInfo()), kPanelZOrder,
                                           FriendChatLayer::kName);
    close();
}
