#include "lobby/FriendInviteLayer.h"

#include <algorithm>
#include <vector>

#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/FriendInfoLayer.h"
#include "lobby/FrinedLayout.h"
#include "lobby/FriendShare.h"
#include "lobby/FriendShareLayer.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "net/QynClientLib.h"
#include "text/TextTables.h"

using namespace engine;

namespace {
constexpr int kShareZOrder = 10;
}  // namespace

RefPtr<FriendInviteLayer> FriendInviteLayer::create() {
    auto panel = makeRef<FriendInviteLayer>();
    panel->init();
    // A row opens the friend's information over the list.
    FriendInviteLayer* list = panel.get();
    panel->setOpenFriendInfo([list](const protocol::friend_info& person) {
        Node* parent = list->getParent() ? list->getParent() : lobby::overlayParentOf(list);
        parent->removeChildByName(FriendInfoLayer::kName);
        parent->addChild(FriendInfoLayer::createLayer(person, true), list->getLocalZOrder() + 1,
                         FriendInfoLayer::kName);
    });
    return panel;
}

FriendInviteLayer::FriendInviteLayer() : LayerColor({0, 0, 0, 140}) {}

int FriendInviteLayer::secondsLeft(uint32_t nowMs, uint32_t storedMs) {
    // A stored value later than now (from before a restart) wraps far into
    // the past: the button is free.
    const uint32_t elapsed = nowMs - storedMs;
    return kCoolDownSeconds - static_cast<int>(std::min<uint32_t>(elapsed / 1000u, 100000u));
}

std::string FriendInviteLayer::coolDownKey(uint32_t friendId) {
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
    rebuild();
    schedule([this](float) { rebuild(); }, kRebuildSeconds, "rebuild");
    return true;
}

void FriendInviteLayer::rebuild() {
    std::vector<protocol::friend_info> candidates;
    SaveFriendSystemMoudle::getInstance()->getInviteList(candidates);
    lobby::setShown(root_, "text_hint", candidates.empty());
    auto* list = ui::Helper::seekWidgetByName<ui::ListView>(root_, "list_friend");
    if (!list) return;
    list->removeAllItems();
    for (const protocol::friend_info& f : candidates) list->pushBackCustomItem(makeRow(f).get());
    list->refreshView();
}

RefPtr<ui::Widget> FriendInviteLayer::makeRow(const protocol::friend_info& f) {
    const protocol::friend_info record = f;
    auto row = FrinedLayout::create(f, FrinedLayout::kInviteCandidate,
                                    [this, record](int, int, int action) {
                                        if (action == FrinedLayout::kInvite) invite(record.userId);
                                        if (action == FrinedLayout::kOpen && openFriendInfo_)
                                            openFriendInfo_(record);
                                    });
    // The row's tag stays the friend's id; the name lets the list be found by friend.
    row->setName("row_" + std::to_string(f.userId));
    // The whole row opens the friend's information, as the avatar does.
    row->setTouchEnabled(true);
    row->addTouchEventListener([this, record](Ref*, ui::TouchEventType type) {
        if (type == ui::TouchEventType::ENDED && openFriendInfo_) openFriendInfo_(record);
    });
    showCoolDown(row.get(), f.userId);
    return row;
}

void FriendInviteLayer::showCoolDown(ui::Widget* row, uint32_t friendId) {
    auto* button = ui::Helper::seekWidgetByName<ui::Button>(row, "btn_invite");
    if (!button) return;
    const int stored = UserDefault::getInstance()->getIntegerForKey(coolDownKey(friendId), 0);
    const int left = secondsLeft(QYN_CLIENT_LIB::GetTickCount(), static_cast<uint32_t>(stored));
    const bool waiting = left >= 0 && left <= kCoolDownSeconds;
    // The row's button carries both pictures: the disabled one is the waiting one.
    button->setEnabled(!waiting);
    auto label = ui::Text::create(coolDownLabel(waiting ? left : kCoolDownSeconds), "", 20);
    label->setName("text_time");
    // Under the button, inside the row's frame.
    label->setPosition(button->getContentSize().width / 2, -9);
    label->setTextColor({92, 54, 24, 255});
    label->setVisible(waiting);
    button->addChild(label);
}

void FriendInviteLayer::invite(uint32_t friendId) {
    UserDefault* settings = UserDefault::getInstance();
    const std::string key = coolDownKey(friendId);
    const uint32_t now = QYN_CLIENT_LIB::GetTickCount();
    // A second press within the cool-down (before the row is redrawn) sends nothing.
    const int left = secondsLeft(now, static_cast<uint32_t>(settings->getIntegerForKey(key, 0)));
    if (settings->getIntegerForKey(key, 0) != 0 && left >= 0 && left <= kCoolDownSeconds) return;
    settings->setIntegerForKey(key, static_cast<int>(now));
    settings->flush();
    FriendSystemLogic::getInstance()->sendInviteFriendGame(friendId);
    rebuild();
}

void FriendInviteLayer::share(int appId) {
    const protocol::_friend_desk_rsp* room =
        SaveSelectGameModule::getInstance()->getFriendRoomInfo();
    const protocol::user_back* me = SaveUserInfoModule::getInstance()->getUserLogonResult();
    const lobby::FriendShareInfo info =
        lobby::getFriendShareInfo(me ? me->nickname : "", room ? room->text : "");
    addChild(FriendShareLayer::create(appId, info.text, info.payload), kShareZOrder,
             FriendShareLayer::kName);
}
