// The friend-table panels without a server: the share text and template
// (plain substitution of "%s", nothing else), the invitation list's
// cool-down, the lobby's panel requests, the launch intent, and an
// invitation popup per inviter.
#include "LobbyScreens.h"
#include "bridge/PlatformBridge.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/FivaraFriendRoomLayer.h"
#include "lobby/FriendInvitationLayer.h"
#include "lobby/FriendInviteLayer.h"
#include "lobby/FriendShare.h"
#include "lobby/FriendShareLayer.h"
#include "lobby/SaveUserInfoModule.h"
#include "net/QynClientLib.h"
#include "text/TextTables.h"

namespace screentest {
namespace {

// Each case is a template, the value to put in and the expected text. In "%%s" the first percent
// sign stays and the "%s" after it is replaced, which gives "%v".
TEST(FriendShareText, TemplatesAreFilledByPlainSubstitution) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"来一起玩游戏，我的ID %s", "10001", "来一起玩游戏，我的ID 10001"},
        {"%s and %s", "7", "7 and 7"},
        {"%d %n %x %%s 100%", "v", "%d %n %x %v 100%"},  // no printf meaning at all
        {"%s", "%s%n", "%s%n"},                          // the value is never read again
        {"no marker", "v", "no marker"},
        {"%", "v", "%"},
    };
    for (const auto& [templ, value, out] : cases)
        EXPECT_EQ(lobby::fillTemplate(templ, value), out) << templ;
    // Braces, colons, quotes and commas are all escaped, and a space becomes %20 and not a plus
    // sign.
    EXPECT_EQ(lobby::urlEncode("{username:'a b',roomid:'01'}"),
              "%7Busername%3A%27a%20b%27%2Croomid%3A%2701%27%7D");
}

// The friend cache is a singleton that outlives a single test, so it is emptied on both sides of
// each one. Otherwise friends or invitations saved by one test would appear in the next.
class FriendRoomPanels : public LobbyScreenTest {
  protected:
    void SetUp() override {
        LobbyScreenTest::SetUp();
        SaveFriendSystemMoudle::getInstance()->clearAll();
    }
    void TearDown() override {
        SaveFriendSystemMoudle::getInstance()->clearAll();
        LobbyScreenTest::TearDown();
    }
    static protocol::friend_info onlineFriend(uint32_t id, const std::string& name) {
        protocol::friend_info f;
        f.userId = id;
        f.nickname = name;
        f.state = protocol::kFriendFree;
        return f;
    }
    // Every row has a button with the same name, so the search starts from the row of that friend.
    // Null means that the friend has no row, which is how a test sees that someone is not offered.
    engine::ui::Button* inviteButton(uint32_t id) const {
        engine::Node* row = scene()->findByName("row_" + std::to_string(id));
        return row ? engine::ui::Helper::seekWidgetByName<engine::ui::Button>(row, "btn_invite")
                   : nullptr;
    }
};

TEST_F(FriendRoomPanels, TheShareTextIsTheContentAndTheCodeAndALinkWhenConfigured) {
    launch();
    initToast();
    // The nickname contains "%s" on purpose: it must come through as plain text and not be taken
    // for a place to fill. With no address configured the text is just the content and the code,
    // and the payload is empty.
    lobby::FriendShareInfo plain = lobby::getFriendShareInfo("棋手%s", "123456");
    EXPECT_EQ(plain.text, LN_Share_Content + "123456");
    EXPECT_EQ(plain.payload, "");

    conf +=
        "friend_room_share_content = 来下棋\nfriend_room_share_url = https://x.example/r?a=1\n"
        "fivara_share_zh = 我的ID是%s，快来%s\n";
    // The settings added to conf are in effect only after another launch.
    relaunch();
    lobby::FriendShareInfo linked = lobby::getFriendShareInfo("棋手%s", "123456");
    EXPECT_EQ(linked.payload, lobby::urlEncode("{username:'棋手%s',roomid:'123456'}"));
    EXPECT_EQ(linked.text, "来下棋123456 https://x.example/r?a=1&msg=" + linked.payload);

    // The remote template named by LN_Share_Key wins over the given one.
    shareFriendRoom("来一起玩游戏，我的ID %s", "10001");
    EXPECT_EQ(getClipboardMsg(), "我的ID是10001，快来10001");
}

TEST_F(FriendRoomPanels, TheInviteButtonWaitsTwentySecondsPerFriend) {
    // Elapsed time counts in whole seconds: 20999 ms is 20 seconds and leaves 0, while 21000 ms is
    // 21 seconds and leaves -1. A stored time ahead of the clock comes out far below zero, so it
    // never holds the button back.
    const std::vector<std::tuple<uint32_t, uint32_t, int>> clocks = {
        {100000, 100000, 20}, {105000, 100000, 15},    {120999, 100000, 0},
        {121000, 100000, -1}, {50000, 100000, -99980},  // stored before a restart: free
    };
    for (const auto& [now, stored, left] : clocks)
        EXPECT_EQ(FriendInviteLayer::secondsLeft(now, stored), left) << now << " " << stored;

    openLobby();
    SaveFriendSystemMoudle* cache = SaveFriendSystemMoudle::getInstance();
    cache->addFriendList(onlineFriend(21, "甲"));
    cache->addFriendList(onlineFriend(22, "乙"));
    protocol::friend_info away = onlineFriend(23, "丙");
    away.state = protocol::kFriendOffline;
    cache->addFriendList(away);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // Both stored times are taken from one clock reading, before the panel exists. Friend 21 was
    // invited 5 seconds ago and has 15 left; friend 22 was invited 21 seconds ago and is free.
    const uint32_t now = QYN_CLIENT_LIB::GetTickCount();
    settings->setIntegerForKey(FriendInviteLayer::coolDownKey(21), static_cast<int>(now - 5000));
    settings->setIntegerForKey(FriendInviteLayer::coolDownKey(22), static_cast<int>(now - 21000));
    scene()->addChild(FriendInviteLayer::create(), 999, FriendInviteLayer::kName);
    frame();

    ASSERT_NE(inviteButton(21), nullptr);
    ASSERT_NE(inviteButton(22), nullptr);
    EXPECT_EQ(inviteButton(23), nullptr) << "offline friends are not invited";
    EXPECT_FALSE(inviteButton(21)->isEnabled());
    // Holds as long as less than a second passes between the clock reading and this frame, since
    // 5000 to 5999 ms all count as 5 seconds.
    EXPECT_EQ(textOf(inviteButton(21), "text_time"), "（15s）");
    EXPECT_TRUE(inviteButton(22)->isEnabled());
    EXPECT_FALSE(engine::ui::Helper::seekWidgetByName(inviteButton(22), "text_time")->isVisible());

    // Without a friend table nothing can be sent, and nothing is.
    SaveUserInfoModule::getInstance()->setUserLogonResult(*fake.user);
    auto* list =
        dynamic_cast<FriendInviteLayer*>(scene()->getChildByName(FriendInviteLayer::kName));
    EXPECT_FALSE(FriendSystemLogic::getInstance()->sendInviteFriendGame(22));
    // The cool-down starts although the invitation could not be sent: the button goes from free to
    // the full 20 seconds.
    list->invite(22);
    EXPECT_FALSE(inviteButton(22)->isEnabled());
    EXPECT_EQ(textOf(inviteButton(22), "text_time"), "（20s）");

    // Nobody online: the hint.
    cache->clearFriendList();
    // Gives the open panel a little over a second to take up the emptied cache.
    wait(1.1);
    EXPECT_TRUE(engine::ui::Helper::seekWidgetByName(list->getRoot(), "text_hint")->isVisible());
    EXPECT_EQ(textOf(list->getRoot(), "text_hint"), LN_No_Inline_Friend);

    // Sharing: the panel copies and, without the app, stays open.
    tapNamed("btn_invite_qq");
    // The share panel hangs under the invitation list and not under the scene, so it is looked up
    // there.
    auto* share = dynamic_cast<FriendShareLayer*>(list->getChildByName(FriendShareLayer::kName));
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->appId(), FriendShareLayer::kQQ);
    tapNamed("btn_paste");
    EXPECT_EQ(getClipboardMsg(), share->text());
    EXPECT_NE(list->getChildByName(FriendShareLayer::kName), nullptr);
}

TEST_F(FriendRoomPanels, TheLobbyPanelCreatesJoinsAndGoesWithTheBackKey) {
    openLobby();
    tapNamed("btn_friendRoom");
    ASSERT_NE(scene()->findByName(FivaraFriendRoomLayer::kName), nullptr);
    tapNamed("btn_join");  // an empty code goes as it is
    // The expected line ends in a space because the code after it is empty.
    EXPECT_TRUE(wasSent("friend room "));
    tapNamed("btn_create");
    EXPECT_TRUE(wasSent("create friend room"));
    back();
    EXPECT_EQ(scene()->findByName(FivaraFriendRoomLayer::kName), nullptr);
    EXPECT_NE(lobbyLayer(), nullptr) << "the back key closed the panel, not the lobby";
}

TEST_F(FriendRoomPanels, ALinkOpenedWithAnIntentJoinsItsTable) {
    // Has to be set before the lobby opens, which is when a waiting intent is picked up.
    intent = "{username:'棋手',roomid:'654321'}";
    openLobby();
    wait(0.2);
    EXPECT_TRUE(wasSent("friend room 654321"));
    // The intent is used up by joining, so entering the lobby again would not join the same table
    // twice.
    EXPECT_EQ(PUB_GetGlobelIntent(), "");
}

TEST_F(FriendRoomPanels, OnePopupPerInviterAndTheNewestShows) {
    openLobby();
    SaveFriendSystemMoudle* cache = SaveFriendSystemMoudle::getInstance();
    auto invitation = [](uint32_t inviter, const std::string& code) {
        protocol::request_friend_play_game i;
        i.inviterId = inviter;
        i.inviterName = "邀请者" + std::to_string(inviter);
        i.inviteeId = 1001;
        i.roomCode = code;
        return i;
    };
    // Counts the popups that are direct children of the scene and belong to this inviter, so a
    // duplicate shows up as 2.
    auto popupsFor = [&](uint32_t inviter) {
        int n = 0;
        for (const auto& child : scene()->getChildren())
            if (auto* p = dynamic_cast<FriendInvitationLayer*>(child.get()))
                n += p->inviterId() == inviter;
        return n;
    };
    // The callback carries no inviter, so the invitation has to be in the cache before the lobby
    // is told about it.
    ASSERT_TRUE(cache->saveInviteMessage(invitation(31, "111111")));
    lobbyLayer()->onInviteFriendMessageCallBack(true, "");
    lobbyLayer()->onInviteFriendMessageCallBack(true, "");  // the same inviter again
    ASSERT_TRUE(cache->saveInviteMessage(invitation(32, "222222")));
    lobbyLayer()->onInviteFriendMessageCallBack(true, "");
    frame();
    EXPECT_EQ(popupsFor(31), 1);
    EXPECT_EQ(popupsFor(32), 1);

    // "yes" on 32's popup joins 32's table and forgets the invitation.
    FriendInvitationLayer* newest = FriendInvitationLayer::openFor(scene(), 32);
    // The popup for 32 is already open, and the count of 0 after the answer shows that no second
    // one was left behind.
    ASSERT_NE(newest, nullptr);
    // Sends the popup's answer into the lobby's own handler, so accept() runs the same path that
    // the direct call at the end of this test uses.
    newest->setCallbackFunc(
        [this](engine::Ref* s, uint32_t id) { lobbyLayer()->inviteLayerCallBack(s, id); });
    newest->accept();
    EXPECT_TRUE(wasSent("friend room 222222"));
    EXPECT_EQ(cache->getInviteMessageByID(32), nullptr);
    EXPECT_EQ(popupsFor(32), 0);
    // The popup left the scene when it was accepted, so the pointer is dropped and cannot be used
    // again by mistake.
    newest = nullptr;
    // A "yes" for an invitation no longer stored does nothing.
    fake.sent.clear();
    lobbyLayer()->inviteLayerCallBack(nullptr, 32);
    // The log was emptied just before the call, so any line in it now would come from the stale
    // answer.
    EXPECT_TRUE(fake.sent.empty());
}

}  // namespace
}  // namespace screentest
