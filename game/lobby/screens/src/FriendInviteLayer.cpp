/*
 * Lists the friends who can be invited to a game and holds back repeated invitations with a
 * cool-down per friend. rebuild() remakes the rows from the friend cache, on a timer and right
 * after an invitation. The cool-down lives in UserDefault as the tick count of the last
 * invitation, so makeRow() and invite() work from the same value and it lasts beyond this panel.
 * Sharing opens a FriendShareLayer on top.
 */
#include "lobby/FriendInviteLayer.h"

#include <algorithm>
#include <vector>

#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/FriendShare.h"
#include "lobby/FriendShareLayer.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "match/Titles.h"
#include "net/QynClientLib.h"
#include "text/TextTables.h"

using namespace engine;

namespace {
constexpr float kRowWidth = 560;
constexpr float kRowHeight = 110;
constexpr int kShareZOrder = 10;
}  // namespace

RefPtr<FriendInviteLayer> FriendInviteLayer::create() {
    auto panel = makeRef<FriendInviteLayer>();
    panel->init();
    return panel;
}

FriendInviteLayer::FriendInviteLayer() : LayerColor({0, 0, 0, 140}) {}

// Gives the cool-down seconds remaining, negative once it is over. Stored 5000 and now 12500 make
// 7 whole seconds, so the result is kCoolDownSeconds - 7. Unsigned subtraction also carries over a
// wrap of the tick counter: stored 4294967000 and now 1000 are 1296 ms apart.
int FriendInviteLayer::secondsLeft(uint32_t nowMs, uint32_t storedMs) {
    // A stored value later than now (from before a restart) wraps far into
    // the past: the button is free.
    const uint32_t elapsed = nowMs - storedMs;
    // The cap bounds the result at kCoolDownSeconds - 100000, so every gap beyond roughly 27 hours
    // looks the same.
    return kCoolDownSeconds - static_cast<int>(std::min<uint32_t>(elapsed / 1000u, 100000u));
}

std::string FriendInviteLayer::coolDownKey(uint32_t friendId) {
    // Friend 1234 gets the key "last_invite_1234". Changing the format would lose the cool-downs
    // already stored.
    return "last_invite_" + std::to_string(friendId);
}

std::string FriendInviteLayer::coolDownLabel(int seconds) {
    return "（" + std::to_string(seconds) + "s）";
}

bool FriendInviteLayer::init() {
    setName(kName);
    setContentSize(Director::getInstance()->getVisibleSize());
    initToast();
    root_ = lobby::addLayout(this, kLayout);
    lobby::swallowTouches(this);
    lobby::setText(root_, "text_hint", LN_No_Inline_Friend);
    lobby::onRelease(root_, "btn_invite_qq", [this] { share(FriendShareLayer::kQQ); });
    lobby::onRelease(root_, "btn_invite_weixin", [this] { share(FriendShareLayer::kWeChat); });
    lobby::onRelease(root_, "btn_close", [this] { removeFromParent(); });
    FriendSystemLogic::getInstance()->requestFriendList();  // fresh states, unless just asked
    // Draws what the cache holds now; the answer to the request above is picked up by a later
    // timed rebuild.
    rebuild();
    schedule([this](float) { rebuild(); }, kRebuildSeconds, "rebuild");
    return true;
}

void FriendInviteLayer::rebuild() {
    std::vector<protocol::friend_info> candidates;
    SaveFriendSystemMoudle::getInstance()->getInviteList(candidates);
    // Set ahead of the list lookup, so the hint is right even if the layout has no list.
    lobby::setShown(root_, "text_hint", candidates.empty());
    auto* list = ui::Helper::seekWidgetByName<ui::ListView>(root_, "list_friend");
    if (!list) return;
    // The rows are remade and not updated, which is also what moves the countdown labels on, as
    // their text is set only in makeRow().
    list->removeAllItems();
    for (size_t i = 0; i < candidates.size(); ++i)
        list->pushBackCustomItem(makeRow(candidates[i], static_cast<int>(i)).get());
    list->refreshView();
}

RefPtr<ui::Widget> FriendInviteLayer::makeRow(const protocol::friend_info& f, int tag) {
    auto row = ui::Layout::create();
    row->setName("row_" + std::to_string(f.userId));
    row->setTag(tag);
    row->setContentSize({kRowWidth, kRowHeight});
    row->setBackGroundImage("fivaraOnline_inviteLayer/img_bg1.png");
    row->setTouchEnabled(true);
    // The handler needs its own copy: f refers to an element of the vector in rebuild(), which is
    // gone by the time the row is pressed.
    const protocol::friend_info record = f;
    row->addTouchEventListener([this, record](Ref*, ui::TouchEventType type) {
        // Without an openFriendInfo_ handler, pressing the row does nothing.
        if (type == ui::TouchEventType::ENDED && openFriendInfo_) openFriendInfo_(record);
    });

    const std::string avatarFile = lobby::avatarFile(f.userId);
    auto avatar = ui::ImageView::create(avatarFile.empty() ? kDefaultAvatar : avatarFile);
    avatar->setName("btn_player");
    avatar->setPosition(60, kRowHeight / 2);
    row->addChild(avatar);

    auto name = ui::Text::create(lobby::displayName(f.nickname), "", 30);
    name->setName("text_name");
    name->setAnchorPoint({0, 0.5f});
    name->setPosition(120, kRowHeight * 0.66f);
    name->setTextColor({92, 54, 24, 255});
    row->addChild(name);
    auto title = ui::Text::create(getChenghao(static_cast<int>(f.points)), "", 24);
    title->setName("text_title");
    title->setAnchorPoint({0, 0.5f});
    title->setPosition(120, kRowHeight * 0.3f);
    title->setTextColor({140, 90, 40, 255});
    row->addChild(title);

    const int stored = UserDefault::getInstance()->getIntegerForKey(coolDownKey(f.userId), 0);
    // Settings hold signed integers, so a tick count of 3000000000 is stored as -1294967296; the
    // cast turns it back into the original value.
    const int left = secondsLeft(QYN_CLIENT_LIB::GetTickCount(), static_cast<uint32_t>(stored));
    // Zero still counts as waiting, so the button is freed when the value reaches -1.
    const bool waiting = left >= 0 && left <= kCoolDownSeconds;
    auto button = ui::Button::create(waiting ? kWaitingPicture : kReadyPicture);
    button->setName("btn_invite");
    button->setPosition(kRowWidth - 90, kRowHeight / 2);
    button->setEnabled(!waiting);
    auto label = ui::Text::create(coolDownLabel(waiting ? left : kCoolDownSeconds), "", 24);
    label->setName("text_time");
    label->setPosition(button->getContentSize().width / 2, -14);
    label->setTextColor({92, 54, 24, 255});
    label->setVisible(waiting);
    button->addChild(label);
    // Captured by value, like the record above, because the press comes long after f has gone.
    const uint32_t friendId = f.userId;
    button->addTouchEventListener([this, friendId](Ref*, ui::TouchEventType type) {
        if (type == ui::TouchEventType::ENDED) invite(friendId);
    });
    row->addChild(button);
    return row;
}

void FriendInviteLayer::invite(uint32_t friendId) {
    UserDefault* settings = UserDefault::getInstance();
    const std::string key = coolDownKey(friendId);
    const uint32_t now = QYN_CLIENT_LIB::GetTickCount();
    // A second press within the cool-down (before the row is redrawn) sends nothing.
    const int left = secondsLeft(now, static_cast<uint32_t>(settings->getIntegerForKey(key, 0)));
    if (settings->getIntegerForKey(key, 0) != 0 && left >= 0 && left <= kCoolDownSeconds) return;
    // The time is written before the request goes out and the result of sending is not looked at,
    // so the cool-down starts either way. The rebuild() below needs the new value to draw the
    // button as waiting.
    settings->setIntegerForKey(key, static_cast<int>(now));
    settings->flush();
    FriendSystemLogic::getInstance()->sendInviteFriendGame(friendId);
    rebuild();
}

void FriendInviteLayer::share(int appId) {
    const protocol::_friend_desk_rsp* room =
        SaveSelectGameModule::getInstance()->getFriendRoomInfo();
    const protocol::user_back* me = SaveUserInfoModule::getInstance()->getUserLogonResult();
    // The share panel opens even without a login result or a friend room; the missing nickname or
    // room text is then passed as an empty string.
    const lobby::FriendShareInfo info =
        lobby::getFriendShareInfo(me ? me->nickname : "", room ? room->text : "");
    addChild(FriendShareLayer::create(appId, info.text, info.payload), kShareZOrder,
             FriendShareLayer::kName);
}
