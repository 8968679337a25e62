#pragma once
// The friend system against a real fivara-server: the game logged in as one
// guest, and a second guest spoken in raw protocol on its own connection
// (the game's connection is one per process). The server reads the game's
// own forbidden-word list, so both sides judge chat alike.
#include <optional>
#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "RawPeer.h"
#include "engine/UserDefault.h"
#include "friends/ForbiddenWordCheck.h"
#include "friends/FriendChatFileManager.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "protocol/Commands.h"
#include "protocol/Friends.h"
#include "protocol/Hall.h"
#include "protocol/Session.h"

namespace friendstest {

using namespace protocol;
using onlinetest::RawPeer;

// Every friend-system listener call, as "name ok".
struct FriendRecorder : FriendSystemCallBack {
    std::vector<std::string> calls;
    void add(const std::string& name, bool ok) { calls.push_back(name + (ok ? " ok" : " failed")); }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& c : calls) n += c == line;
        return n;
    }
    void onFriendListCallBack(bool ok, const std::string&) override { add("friends", ok); }
    void onApplyListCallBack(bool ok, const std::string&) override { add("applications", ok); }
    void onSearchListCallBack(bool ok, const std::string&) override { add("search", ok); }
    void onAddOperateResultCallBack(bool ok, const std::string&) override { add("add", ok); }
    void onApplyReplyOperateResultCallBack(bool ok, const std::string&) override {
        add("answer", ok);
    }
    void onDeleteOperateResultCallBack(bool ok, const std::string&) override { add("delete", ok); }
    void onInviteFriendMessageCallBack(bool ok, const std::string&) override { add("invite", ok); }
    void onChangeBeiZhuResultCallBack(bool ok, const std::string&) override { add("remark", ok); }
};

// The second guest.
struct Guest {
    std::optional<RawPeer> peer;
    uint32_t id = 0;
    std::string nickname;
};

class FriendsTest : public onlinetest::OnlineTest {
  protected:
    void SetUp() override {
        OnlineTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(
            {"res-fivaraOnline-skin2/pub", "res-fivara-skin4/zh"});
        reloadForbiddenWords();
        engine::UserDefault::destroyInstance();  // the settings of this test's folder
        SaveFriendSystemMoudle::getInstance()->clearAll();
        logic()->reset();
        logic()->setFriendSystemCallBack(&fr);
    }
    void TearDown() override {
        logic()->setFriendSystemCallBack(nullptr);
        logic()->setFriendChatRequestCallBack(nullptr);
        other.peer.reset();
        hall.reset();
        SaveFriendSystemMoudle::getInstance()->clearAll();
        engine::UserDefault::destroyInstance();
        OnlineTest::TearDown();
    }
    static FriendSystemLogic* logic() { return FriendSystemLogic::getInstance(); }
    static SaveFriendSystemMoudle* cache() { return SaveFriendSystemMoudle::getInstance(); }
    static std::string wordList() {
        return std::string(FIVARA_ASSETS_DIR) + "/res-fivaraOnline-skin2/pub/forbidden_words.txt";
    }

    // The server with the game's word list and a quick house player; the
    // game logged in.
    void startAndLogIn() {
        startServer({"--forbidden-words", wordList(), "--house-wait-seconds", "0.3"});
        hall = onlinetest::makeHall(hr);
        ASSERT_TRUE(connectAndLogIn(*hall, hr)) << server->logText();
        me = SaveUserInfoModule::getInstance()->getUserLogonResult()->userId;
    }
    // The second guest logs in (again) on a new connection.
    void guestLogsIn(const std::string& device = "second-guest-device") {
        other.peer.emplace(RawPeer::connectTo(server->port("game")));
        ASSERT_TRUE(other.peer->connected());
        LoginRequest login;
        login.gameId = kDefaultGameId;
        login.deviceId = device;
        login.appVersion = "1.0";
        login.packageName = "org.fivara.game";
        other.peer->send(kCmdLogin, login);
        std::optional<user_back> back;
        ASSERT_TRUE(frameUntil(
            [&] { return (back = other.peer->takeBody<user_back>(kCmdLoginAccepted)).has_value(); },
            5));
        other.id = back->userId;
        other.nickname = back->nickname;
    }
    // The game asks, the guest accepts: friends on both sides.
    void befriend() {
        ASSERT_TRUE(logic()->sendAddOperate(other.id));
        ASSERT_TRUE(frameUntil([&] { return other.peer->has(kCmdFriendApplied); }, 5));
        other.peer->take(kCmdFriendApplied);
        other.peer->send(kCmdFriendAnswer,
                         FriendApplyAnswer{other.id, me, FriendApplyAnswer::kAccept});
        ASSERT_TRUE(frameUntil([&] { return cache()->checkFriendByID(other.id); }, 5))
            << server->logText();
        ASSERT_TRUE(frameUntil([&] { return other.peer->has(kCmdFriendAdded); }, 5));
        other.peer->take(kCmdFriendAdded);
    }
    // The guest's chat message to the game.
    void guestSays(uint32_t sequence, const std::string& text, uint32_t kind = 1) {
        FriendChatMessage m;
        m.kind = kind;
        m.sequence = sequence;
        m.senderId = other.id;
        m.receiverId = me;
        m.text = text;
        other.peer->send(kCmdFriendChat, m);
    }
    int friendState(uint32_t id) const {
        const friend_info* f = cache()->getFriendInfoByID(id);
        return f ? f->state : -1;
    }

    onlinetest::Recorder hr;
    engine::RefPtr<HallLogic> hall;
    FriendRecorder fr;
    Guest other;
    uint32_t me = 0;
};

}  // namespace friendstest
