// Friend tables and invitations against a real fivara-server on loopback,
// the game headless on one side and a friend in raw protocol on the other:
// the game creates a table from the lobby's panel, invites the friend from
// the invitation list (with its cool-down), the friend's join is told to the
// game, they play and play again with the colours swapped; the friend's
// invitation pops up in the lobby once per inviter and is accepted, refused
// or left to run out (one refusal each); joining by a typed or pasted code,
// a wrong code and a full table. With FIVARA_SHOT_DIR set, the panel, the
// popup and the list are written there as pictures.
#include "OnlineLobbyFixture.h"

#include <chrono>
#include <thread>

#ifdef FIVARA_SERVER_BINARY
#include "RawPeer.h"
#include "ServerProcess.h"
#include "engine/Label.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/FivaraFriendRoomLayer.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/FriendInvitationLayer.h"
#include "lobby/FriendInviteLayer.h"
#include "lobby/LobbyServices.h"
#include "lobby/SaveUserInfoModule.h"
#include "match/CFivaraGobangScene.h"
#include "net/QynClientLib.h"
#include "online/FivaraOnlineGameOverLayer.h"
#include "online/FivaraOnlinePlayFriendScene.h"
#include "protocol/Commands.h"
#include "protocol/FriendTable.h"
#include "protocol/Friends.h"
#include "protocol/Session.h"
#include "text/TextTables.h"

using namespace screentest;
using FivaraOnline::FivaraOnlinePlayFriendLayer;
using FivaraOnline::FivaraOnlinePlayFriendScene;
using FivaraOnline::FivaraOnlinePlayLayer;

namespace {

constexpr int32_t kFriendRoom = 104;

class OnlineFriendInvite : public OnlineLobbyTest {
  protected:
    void TearDown() override {
        friend_.reset();
        OnlineLobbyTest::TearDown();
    }

    // The server, the game in the lobby, and the friend logged in.
    void start(looptest::ServerProcess& server) {
        launchAgainstGateway(server.port("gateway"));
        ASSERT_TRUE(hubToLobby()) << server.logText();
        me_ = SaveUserInfoModule::getInstance()->getUserLogonResult()->userId;
        friend_.emplace(onlinetest::RawPeer::connectTo(server.port("game")));
        ASSERT_TRUE(friend_->connected());
        protocol::LoginRequest login;
        login.gameId = 3;
        login.deviceId = "device-of-the-friend";
        login.packageName = "org.fivara.game";
        friend_->send(protocol::kCmdLogin, login);
        auto back = friendGets<protocol::user_back>(protocol::kCmdLoginAccepted);
        ASSERT_TRUE(back) << server.logText();
        friendId_ = back->userId;
        nickname_ = back->nickname;
    }
    // The game asks, the friend says yes; the game's cache knows the friend.
    void befriend(looptest::ServerProcess& server) {
        ASSERT_TRUE(FriendSystemLogic::getInstance()->sendAddOperate(friendId_));
        ASSERT_TRUE(friendGets<protocol::friend_info>(protocol::kCmdFriendApplied))
            << server.logText();
        friend_->send(protocol::kCmdFriendAnswer, protocol::FriendApplyAnswer{friendId_, me_, 1});
        ASSERT_TRUE(untilOnline([&] {
            return SaveFriendSystemMoudle::getInstance()->checkFriendByID(friendId_);
        })) << server.logText();
    }
    // The friend opens a table; its code.
    std::string friendCreates() {
        protocol::FriendTableCreate create;
        create.gameId = 3;
        create.userId = friendId_;
        create.roomId = kFriendRoom;
        friend_->send(protocol::kCmdCreateFriendTable, create);
        auto desk = friendGets<protocol::_friend_desk_rsp>(protocol::kCmdFriendTableCreated);
        if (!desk) return "";
        desk_ = *desk;
        friendGets<protocol::player_info>(protocol::kCmdUserSit);
        return desk->text;
    }
    void friendJoins(const std::string& code) {
        protocol::FriendTableJoin join;
        join.gameId = 3;
        join.userId = friendId_;
        join.roomId = kFriendRoom;
        join.code = code;
        friend_->send(protocol::kCmdJoinFriendTable, join);
    }
    void friendInvites() {
        protocol::request_friend_play_game invite;
        invite.inviterId = friendId_;
        invite.inviteeId = me_;
        invite.room[0] = static_cast<uint32_t>(desk_.roomId);
        invite.room[1] = static_cast<uint32_t>(desk_.deskId);
        invite.room[2] = desk_.ownerId;
        invite.roomCode = desk_.text;
        friend_->send(protocol::kCmdFriendInvite, invite);
    }
    template <class T>
    std::optional<T> friendGets(uint16_t command) {
        std::optional<T> got;
        untilOnline([&] {
            if (!got) got = friend_->takeBody<T>(command);
            return got.has_value();
        });
        return got;
    }
    // Every answer to an invitation the friend has heard so far.
    std::vector<protocol::FriendInviteAnswer> friendsAnswers() {
        std::vector<protocol::FriendInviteAnswer> all;
        while (auto a = friend_->takeBody<protocol::FriendInviteAnswer>(
                   protocol::kCmdFriendInviteAnswer))
            all.push_back(*a);
        return all;
    }

    FivaraOnlinePlayFriendLayer* table() const {
        return dynamic_cast<FivaraOnlinePlayFriendLayer*>(find(FivaraOnlinePlayFriendLayer::kName));
    }
    FivaraFriendRoomLayer* roomPanel() const {
        return dynamic_cast<FivaraFriendRoomLayer*>(find(FivaraFriendRoomLayer::kName));
    }
    int popups() const {
        int n = 0;
        std::function<void(engine::Node*)> count = [&](engine::Node* node) {
            if (dynamic_cast<FriendInvitationLayer*>(node)) ++n;
            for (const auto& child : node->getChildren()) count(child.get());
        };
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) count(scene);
        return n;
    }
    std::string toast() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        engine::Node* box = scene ? scene->getChildByName("Toast") : nullptr;
        if (!box) return "";
        for (const auto& child : box->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) return label->getString();
        return "";
    }
    static std::string textOf(engine::Node* root, const std::string& name) {
        auto* t =
            root ? engine::ui::Helper::seekWidgetByName<engine::ui::Text>(root, name) : nullptr;
        return t ? t->getString() : "<none>";
    }
    // Real time for answers to come (or not), with frames between.
    void settle() {
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            frame();
        }
    }

    std::optional<onlinetest::RawPeer> friend_;
    uint32_t me_ = 0, friendId_ = 0;
    std::string nickname_;
    protocol::_friend_desk_rsp desk_;
};

TEST_F(OnlineFriendInvite, TheGameCreatesATableInvitesAFriendAndPlaysTwoGames) {
    looptest::ServerProcess server({"--no-house-players"});
    ASSERT_NO_FATAL_FAILURE(start(server));
    ASSERT_NO_FATAL_FAILURE(befriend(server));

    tapNamed("btn_friendRoom");
    ASSERT_NE(roomPanel(), nullptr);
    snapshot("friend-room");
    tapNamed("btn_create");
    ASSERT_TRUE(untilOnline([&] { return sceneName() == FivaraOnlinePlayFriendScene::kName; }))
        << server.logText();
    FivaraOnlinePlayFriendLayer* t = table();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(untilOnline([&] { return !t->roomCode().empty(); }));
    const std::string code = t->roomCode();

    // The invitation list shows the friend, who is invited once per 20 s.
    const int shares = SaveUserInfoModule::getInstance()->getHaoYouStatis().get("yaoqing");
    tapNamed("btn_share");
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getHaoYouStatis().get("yaoqing"), shares + 1);
    auto* list = dynamic_cast<FriendInviteLayer*>(find(FriendInviteLayer::kName));
    ASSERT_NE(list, nullptr);
    engine::Node* row = find("row_" + std::to_string(friendId_));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(engine::ui::Helper::seekWidgetByName(list->getRoot(), "text_hint")->isVisible());
    snapshot("friend-invite-list");
    tapNamed("btn_invite");
    auto invite = friendGets<protocol::request_friend_play_game>(protocol::kCmdFriendInvite);
    ASSERT_TRUE(invite) << server.logText();
    EXPECT_EQ(invite->inviterId, me_);
    EXPECT_EQ(invite->roomCode, code);
    row = find("row_" + std::to_string(friendId_));
    auto* button = engine::ui::Helper::seekWidgetByName<engine::ui::Button>(row, "btn_invite");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(textOf(button, "text_time"), "（20s）");
    list->invite(friendId_);  // within the cool-down: nothing goes
    settle();
    EXPECT_FALSE(friend_->take(protocol::kCmdFriendInvite));

    // The friend joins by the invitation's code: the game hears it was accepted.
    friendJoins(invite->roomCode);
    ASSERT_TRUE(friendGets<protocol::FriendDeskJoined>(protocol::kCmdFriendTableJoined))
        << server.logText();
    ASSERT_TRUE(untilOnline([&] { return toast() == nickname_ + LN_Accept_Invite; }))
        << toast() << server.logText();
    EXPECT_EQ(find(FriendInviteLayer::kName), nullptr) << "closed when the friend sat down";

    // A game: ready on both sides; the game opened the table and plays Black.
    engine::UserDefault::getInstance()->setIntegerForKey(FivaraOnlinePlayLayer::kPlacementModeKey,
                                                         1);
    tapNamed("btn_prepare");
    ASSERT_TRUE(untilOnline([&] { return t->isReady(); })) << server.logText();
    protocol::PrepareRequest ready;
    ready.userId = friendId_;
    ready.seat = 1;
    ready.ready = 1;
    const protocol::RoutingPrefix route{kFriendRoom, static_cast<int32_t>(invite->room[1]),
                                        friendId_};
    friend_->sendRouted(protocol::kCmdPrepare, route, ready);
    ASSERT_TRUE(untilOnline([&] { return t->getState() == FivaraOnlinePlayLayer::kMyTurn; }))
        << server.logText();
    EXPECT_EQ(t->getMySeat(), 0);
    // The game makes five along y = 7, the friend answers along y = 9.
    for (int x = 0; x < 5; ++x) {
        ASSERT_TRUE(untilOnline([&] { return t->getState() == FivaraOnlinePlayLayer::kMyTurn; }))
            << server.logText();
        const engine::Vec2 p = t->pointOnScreen(x, 7);
        tap(p.x, p.y);
        ASSERT_EQ(t->stoneAt(x, 7), 1);
        if (x == 4) break;
        std::optional<protocol::CallMoveStruct> call;
        ASSERT_TRUE(untilOnline([&] {
            while (auto c = friend_->takeBody<protocol::CallMoveStruct>(protocol::kCmdCallMove))
                if (c->seat == 1) call = c;
            return call.has_value();
        })) << server.logText();
        friend_->sendRouted(protocol::kCmdMove, route, protocol::MoveChessPieceStruct{1, x, 9, 2});
    }
    ASSERT_TRUE(untilOnline([&] { return find(FivaraOnline::FivaraOnlineGameOverLayer::kName); }))
        << server.logText();

    // Continue: ready at once; with the friend ready the colours swap.
    tapNamed("btn_continue");
    ASSERT_TRUE(untilOnline([&] { return t->isReady(); })) << server.logText();
    friend_->sendRouted(protocol::kCmdPrepare, route, ready);
    ASSERT_TRUE(untilOnline([&] { return t->getState() >= FivaraOnlinePlayLayer::kSeated; }))
        << server.logText();
    EXPECT_EQ(t->getMySeat(), 1);
}

TEST_F(OnlineFriendInvite, AnInvitationPopsUpOncePerInviterAndYesJoinsTheTable) {
    looptest::ServerProcess server({"--no-house-players"});
    ASSERT_NO_FATAL_FAILURE(start(server));
    ASSERT_NO_FATAL_FAILURE(befriend(server));
    ASSERT_FALSE(friendCreates().empty()) << server.logText();

    friendInvites();
    ASSERT_TRUE(untilOnline([&] { return popups() == 1; })) << server.logText();
    auto* popup = dynamic_cast<FriendInvitationLayer*>(find(FriendInvitationLayer::kName));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->inviterId(), friendId_);
    EXPECT_EQ(textOf(popup, "text_time"), "15s");
    EXPECT_EQ(textOf(popup, "text_shuoming"), LN_Invite_Duel);
    wait(2.05);
    EXPECT_EQ(textOf(popup, "text_time"), "13s");
    // The same friend again: still one popup and one stored invitation.
    friendInvites();
    settle();
    EXPECT_EQ(popups(), 1);
    EXPECT_NE(SaveFriendSystemMoudle::getInstance()->getInviteMessageByID(friendId_), nullptr);
    snapshot("friend-invitation");

    const int accepted = SaveUserInfoModule::getInstance()->getHaoYouStatis().get("jieshouyaoqing");
    tapNamed("btn_yes");
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getHaoYouStatis().get("jieshouyaoqing"),
              accepted + 1);
    ASSERT_TRUE(untilOnline([&] { return sceneName() == FivaraOnlinePlayFriendScene::kName; }))
        << server.logText();
    // The server, not the game, tells the inviter of the acceptance; and
    // the popup that closed answered, so no refusal follows.
    std::vector<protocol::FriendInviteAnswer> answers;
    ASSERT_TRUE(untilOnline([&] {
        for (const auto& a : friendsAnswers()) answers.push_back(a);
        return !answers.empty();
    })) << server.logText();
    settle();
    for (const auto& a : friendsAnswers()) answers.push_back(a);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].answer, 1u);
    EXPECT_EQ(answers[0].userId, me_);
    EXPECT_EQ(SaveFriendSystemMoudle::getInstance()->getInviteMessageByID(friendId_), nullptr);
}

TEST_F(OnlineFriendInvite, ARefusedOrIgnoredInvitationIsRefusedExactlyOnce) {
    looptest::ServerProcess server({"--no-house-players"});
    ASSERT_NO_FATAL_FAILURE(start(server));
    ASSERT_NO_FATAL_FAILURE(befriend(server));
    ASSERT_FALSE(friendCreates().empty()) << server.logText();

    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "left to run out" : "refused");
        friendInvites();
        ASSERT_TRUE(untilOnline([&] { return popups() == 1; })) << server.logText();
        auto* popup = dynamic_cast<FriendInvitationLayer*>(find(FriendInvitationLayer::kName));
        ASSERT_NE(popup, nullptr);
        if (ignore) {
            wait(3.0);
            ASSERT_EQ(popups(), 1) << "still asking";
            // The rest of the 15 s in small steps, with real time between
            // them for the connection's heartbeats.
            ASSERT_TRUE(untilOnline([&] { return popups() == 0; }));
        } else {
            tapNamed("btn_no");
        }
        EXPECT_EQ(popups(), 0);
        std::vector<protocol::FriendInviteAnswer> answers;
        ASSERT_TRUE(untilOnline([&] {
            for (const auto& a : friendsAnswers()) answers.push_back(a);
            return !answers.empty();
        })) << server.logText();
        settle();
        for (const auto& a : friendsAnswers()) answers.push_back(a);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].answer, 2u);
        EXPECT_EQ(SaveFriendSystemMoudle::getInstance()->getInviteMessageByID(friendId_), nullptr);
        // A second refusal from the game would be in the server's log.
        EXPECT_EQ(server.logText().find("refusal of no invitation"), std::string::npos);
    }
    // A "yes" for an invitation no longer stored asks for nothing.
    auto* lobby = dynamic_cast<FivaraRoomLayer*>(find(FivaraRoomLayer::kName));
    ASSERT_NE(lobby, nullptr);
    lobby->inviteLayerCallBack(nullptr, friendId_);
    settle();
    EXPECT_EQ(sceneName(), FivaraRoomScene::kName);
    EXPECT_FALSE(friend_->take(protocol::kCmdUserSit));
}

TEST_F(OnlineFriendInvite, TheRoomPanelJoinsByCodeAndShowsWhyNot) {
    looptest::ServerProcess server({"--no-house-players"});
    ASSERT_NO_FATAL_FAILURE(start(server));
    tapNamed("btn_friendRoom");
    FivaraFriendRoomLayer* panel = roomPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(find("img_message1")->isVisibleOnScreen());
    EXPECT_FALSE(find("btn_clear")->isVisibleOnScreen());

    // Pasting keeps six bytes at most and never half a character.
    const std::vector<std::pair<std::string, std::string>> pastes = {
        {"12345678", "123456"}, {"12345\xC3\xA9", "12345"}, {"\xE6\x88\xBF\xE9\x97\xB4", "房间"}};
    for (const auto& [clip, kept] : pastes) {
        copyMsgToClipboard(clip);
        tapNamed("btn_paste");
        EXPECT_EQ(panel->code(), kept) << clip;
    }
    frame();
    EXPECT_FALSE(find("img_message1")->isVisibleOnScreen());
    EXPECT_TRUE(find("btn_clear")->isVisibleOnScreen());

    // A wrong code: the notice shows, then fades; clearing hides it at once.
    copyMsgToClipboard("000000");
    tapNamed("btn_paste");
    tapNamed("btn_join");
    ASSERT_TRUE(untilOnline([&] { return find("img_message2")->isVisibleOnScreen(); }))
        << server.logText();
    tapNamed("btn_clear");
    EXPECT_FALSE(find("img_message2")->isVisible());
    EXPECT_EQ(panel->code(), "");

    // A full table: the friend's, with a third player seated.
    const std::string code = friendCreates();
    ASSERT_FALSE(code.empty());
    onlinetest::RawPeer third = onlinetest::RawPeer::connectTo(server.port("game"));
    protocol::LoginRequest login;
    login.gameId = 3;
    login.deviceId = "device-of-the-third";
    login.packageName = "org.fivara.game";
    third.send(protocol::kCmdLogin, login);
    std::optional<protocol::user_back> back;
    ASSERT_TRUE(untilOnline([&] {
        if (!back) back = third.takeBody<protocol::user_back>(protocol::kCmdLoginAccepted);
        return back.has_value();
    }));
    protocol::FriendTableJoin join;
    join.gameId = 3;
    join.userId = back->userId;
    join.roomId = kFriendRoom;
    join.code = code;
    third.send(protocol::kCmdJoinFriendTable, join);
    bool seated = false;
    ASSERT_TRUE(untilOnline([&] {
        seated = seated || third.take(protocol::kCmdFriendTableJoined).has_value();
        return seated;
    })) << server.logText();
    wait(3.5);  // the first notice has gone
    EXPECT_FALSE(find("img_message2")->isVisibleOnScreen() &&
                 find("img_message2")->getOpacity() > 0);
    copyMsgToClipboard(code);
    tapNamed("btn_paste");
    tapNamed("btn_join");
    ASSERT_TRUE(untilOnline([&] {
        auto* n = find("img_message2");
        return n->isVisibleOnScreen() && n->getOpacity() > 0;
    })) << server.logText();
    EXPECT_EQ(sceneName(), FivaraRoomScene::kName);

    // The code of a table with a free seat: in.
    friend_->send(protocol::kCmdLeaveTable, protocol::RoomAndUserRequest{kFriendRoom, friendId_});
    bool left = false;
    ASSERT_TRUE(untilOnline([&] {
        left = left || friend_->take(protocol::kCmdLeftTable).has_value();
        return left;
    })) << server.logText();
    tapNamed("btn_join");
    ASSERT_TRUE(untilOnline([&] { return sceneName() == FivaraOnlinePlayFriendScene::kName; }))
        << server.logText();
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(table()->roomCode(), code);
}

}  // namespace
#endif
