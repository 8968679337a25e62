/*
 * Shows a player's title, points and record, using one layout for the user and for an opponent.
 * The factories settle own_ before init(), which then hides the other side's controls and wires
 * the matching buttons. The user's panel starts from the cached login reply and is completed when
 * getGamesInfo() is called; an opponent's is filled at once from the copied player data. Requests
 * go out through lobby::services(), and the panel does not register for answers, so its owner must
 * pass them to getGamesInfo() and changeNickNameResult().
 */
#include "lobby/FivaraPlayerInfoLayer.h"

#include "bridge/PlatformBridge.h"
#include "engine/TextInput.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextField.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/FriendChatLayer.h"
#include "lobby/FriendInfoLayer.h"
#include "lobby/LobbyServices.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/SaveUserInfoModule.h"
#include "match/Titles.h"
#include "text/GameText.h"
#include "text/TextTables.h"

using namespace engine;

namespace {
constexpr int kChatZOrder = 999;

// Whole-number division drops the fraction: 2 of 3 gives 200 / 3, shown as 66%. With no games the
// text is a plain 0, which also avoids dividing by zero.
std::string percent(int part, int total) {
    return total > 0 ? std::to_string(part * 100 / total) + "%" : "0";
}
}  // namespace

RefPtr<FivaraPlayerInfoLayer> FivaraPlayerInfoLayer::createLayer1() {
    auto panel = makeRef<FivaraPlayerInfoLayer>();
    panel->init();
    return panel;
}

// The player is copied, so the caller's data need not outlive the call; null leaves the default
// values. own_ and player_ must be set before init(), which reads them.
RefPtr<FivaraPlayerInfoLayer> FivaraPlayerInfoLayer::createLayer(
    int seat, const protocol::player_info* player) {
    auto panel = makeRef<FivaraPlayerInfoLayer>();
    panel->own_ = false;
    panel->seat_ = seat;
    if (player) panel->player_ = *player;
    panel->init();
    return panel;
}

bool FivaraPlayerInfoLayer::init() {
    initPanel(kName, kLayout);
    initToast();
    lobby::onRelease(root(), "btn_close", [this] {
        // Typing is ended before the panel goes, because the nickname field goes with it.
        TextInput::getInstance()->detach();
        close();
    });
    lobby::setShown(root(), "img_wait", false);
    lobby::setShown(root(), "dl_delete", false);
    if (own_) {
        initOwn();
    } else {
        initOpponent();
    }
    return true;
}

void FivaraPlayerInfoLayer::initOwn() {
    lobby::setShown(root(), "dl_opponent", false);
    lobby::LobbyServices& session = lobby::services();
    const protocol::user_back* user = session.loginReply();
    if (user) {
        session.requestGamesInfo(user->userId);
        lobby::setText(root(), "text_id", LN_User_ID + std::to_string(user->userId));
        lobby::setText(root(), "text_name", lobby::displayName(user->nickname));
        // The login reply supplies only the points here, so the counts and rates stand at zero
        // until getGamesInfo() brings the real ones.
        showRecord(user->points, 0, 0, 0, 0);
    }
    if (auto* field = ui::Helper::seekWidgetByName<ui::TextField>(root(), "tf_nickname")) {
        field->setMaxLength(kNicknameBytes);
        field->setPlaceHolder(LN_Modify_Nickname);
    }
    lobby::onRelease(root(), "btn_ok", [this] { submitNickname(); });
}

void FivaraPlayerInfoLayer::initOpponent() {
    lobby::setShown(root(), "dl_editor", false);
    lobby::setText(root(), "text_id", LN_User_ID + std::to_string(player_.userId));
    lobby::setText(root(), "text_name", lobby::displayName(player_.nickname));
    showRecord(player_.points, player_.wins, player_.losses, player_.draws, player_.escapes);
    const uint32_t id = player_.userId;
    lobby::onRelease(root(), "btn_add", [id] { lobby::services().requestAddFriend(id); });
    // Deleting takes two steps: this button only opens the question, and the request is sent from
    // btn_yes.
    lobby::onRelease(root(), "btn_delete", [this] { lobby::setShown(root(), "dl_delete", true); });
    lobby::onRelease(root(), "btn_yes", [this, id] {
        lobby::setShown(root(), "dl_delete", false);
        lobby::services().requestDeleteFriend(id);
    });
    lobby::onRelease(root(), "btn_no", [this] { lobby::setShown(root(), "dl_delete", false); });
    lobby::onRelease(root(), "btn_chat", [this, id] {
        // Chat is between friends; the panel goes on the table's screen.
        const protocol::friend_info* f =
            SaveFriendSystemMoudle::getInstance()->getFriendInfoByID(id);
        if (!f) {
            tavrin::common::showToast(LN_Not_Friend);
            return;
        }
        TextInput::getInstance()->detach();
        // The chat is added before close(), since the panel's parent is where it goes and closing
        // takes the panel off that parent.
        lobby::overlayParentOf(this)->addChild(
            FriendChatLayer::create(FriendInfoLayer::chatInfoFor(*f)), kChatZOrder,
            FriendChatLayer::kName);
        close();
    });
}

// Escapes are not part of the total but are measured against it: 6 wins, 3 losses, 1 draw and 2
// escapes make 10 games, a win rate of 60% and an escape rate of 20%.
void FivaraPlayerInfoLayer::showRecord(int64_t points, int wins, int losses, int draws,
                                       int escapes) {
    const int total = wins + losses + draws;
    lobby::setText(root(), "text_title", getChenghao(static_cast<int>(points)));
    lobby::setText(root(), "text_integral", std::to_string(points));
    lobby::setText(root(), "text_games", getStrByLanguage(IDX_LN_several_Game, total));
    lobby::setText(root(), "text_winRate", percent(wins, total));
    lobby::setText(root(), "text_escapeRate", percent(escapes, total));
}

void FivaraPlayerInfoLayer::getGamesInfo(bool ok) {
    if (!ok) {
        tavrin::common::showToast(LN_Get_Record_Failed);
        return;
    }
    const protocol::user_gamesinfo* info = lobby::services().gamesInfo(kThisGame);
    // The request may succeed with nothing held for this game; the figures already on the panel
    // then stay.
    if (!info) return;
    showRecord(info->points, info->wins, info->losses, info->draws, info->escapes);
}

// An empty name is refused here and sends nothing. Otherwise the wait picture stays up until
// changeNickNameResult() is called, whichever way the answer goes.
void FivaraPlayerInfoLayer::submitNickname() {
    auto* field = ui::Helper::seekWidgetByName<ui::TextField>(root(), "tf_nickname");
    const std::string name = field ? field->getString() : "";
    if (name.empty()) {
        tavrin::common::showToast(LN_Nickname_Null);
        return;
    }
    SaveUserInfoModule::getInstance()->setHaoYouStatis("gainicheng");
    // The forbidden-word check of friend chat joins here once it is built;
    // the server refuses forbidden and taken names in any case.
    TextInput::getInstance()->detach();
    lobby::services().requestChangeNickName(name);
    lobby::setShown(root(), "img_wait", true);
}

void FivaraPlayerInfoLayer::changeNickNameResult(bool ok) {
    lobby::setShown(root(), "img_wait", false);
    if (!ok) {
        tavrin::common::showToast(LN_Modify_Nickname_Failed);
        return;
    }
    tavrin::common::showToast(LN_Modify_Nickname_Success);
    // The new name is read from the cached login reply, not from the field, so the cache must be
    // updated before this method is called.
    if (const protocol::user_back* user = lobby::services().loginReply()) {
        lobby::setText(root(), "text_name", lobby::displayName(user->nickname));
    }
    if (auto* field = ui::Helper::seekWidgetByName<ui::TextField>(root(), "tf_nickname")) {
        // Emptying the field lets the placeholder show again, ready for another change.
        field->setString("");
        field->setPlaceHolder(LN_Modify_Nickname);
    }
}
