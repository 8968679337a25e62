// Private chat end to end: the game (with and without an open chat panel,
// in the lobby and at a table) and a second guest through a real
// fivara-server.
#include <thread>

#include "FriendsFixture.h"
#include "engine/Clock.h"
#include "friends/FriendChatSession.h"
#include "net/SocketThread.h"
#include "online/FivaraOnlineLogic.h"

namespace friendstest {
namespace {

// What the panel would draw.
struct PanelRecorder : FriendChatSessionListener {
    std::vector<std::string> calls;
    void onChatBubble(uint32_t bubble, uint32_t direction, const std::string&,
                      const std::string& text) override {
        calls.push_back("bubble " + std::to_string(direction) + " " + text);
        lastBubble = bubble;
    }
    void onChatSending(uint32_t b) override { calls.push_back("sending " + std::to_string(b)); }
    void onChatDelivered(uint32_t b) override { calls.push_back("delivered " + std::to_string(b)); }
    void onChatFailed(uint32_t b) override { calls.push_back("failed " + std::to_string(b)); }
    void onChatFriendState(int32_t s) override { calls.push_back("state " + std::to_string(s)); }
    bool has(const std::string& line) const {
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }
    uint32_t lastBubble = 0;
};

class FriendChatTest : public FriendsTest {
  protected:
    void SetUp() override {
        FriendsTest::SetUp();
        startAndLogIn();
        guestLogsIn();
        befriend();
    }
    void TearDown() override {
        session.reset();
        FriendsTest::TearDown();
    }
    void openPanel() {
        _chat_info info;
        info.userId = me;
        info.friendId = other.id;
        info.userName = SaveUserInfoModule::getInstance()->getUserLogonResult()->nickname;
        info.friendName = other.nickname;
        info.state = friendState(other.id);
        session = std::make_unique<FriendChatSession>(info, &panel);
    }
    // Frames with the panel's own check each frame.
    bool panelUntil(const std::function<bool()>& done, double seconds = 12) {
        return frameUntil(
            [&] {
                if (session) session->update();
                return done();
            },
            seconds);
    }
    std::vector<_friend_chat_message> history() {
        std::vector<_friend_chat_message> h;
        FriendChatFileManager::getInstance()->getFriendChatMessage(
            h, FriendChatFileManager::chatFileName(other.id));
        return h;
    }
    // The guest acknowledges what it received, as a client does.
    std::optional<FriendChatMessage> guestReceivesAndAcknowledges() {
        std::optional<FriendChatMessage> m;
        if (!frameUntil(
                [&] {
                    return (m = other.peer->takeBody<FriendChatMessage>(kCmdFriendChat))
                        .has_value();
                },
                5))
            return std::nullopt;
        FriendChatReceipt r;
        r.sequence = m->sequence;
        r.senderId = m->senderId;
        r.receiverId = m->receiverId;
        other.peer->send(kCmdFriendChatReceipt, r);
        return m;
    }

    PanelRecorder panel;
    std::unique_ptr<FriendChatSession> session;
};

TEST_F(FriendChatTest, MessagesWithNoPanelOpenAreStoredCountedAndAcknowledgedOnce) {
    guestSays(11, "一");
    guestSays(12, "二");
    guestSays(13, "三");
    ASSERT_TRUE(frameUntil([&] { return history().size() == 3; }, 5));
    // The guest's repetition of the last one (its receipt was late) is not kept twice.
    guestSays(13, "三", FriendChatMessage::kRepeated);
    std::vector<uint32_t> receipts;
    ASSERT_TRUE(frameUntil(
        [&] {
            while (auto r = other.peer->takeBody<FriendChatReceipt>(kCmdFriendChatReceipt))
                receipts.push_back(r->sequence);
            return receipts.size() == 4;
        },
        5));
    EXPECT_EQ(receipts, (std::vector<uint32_t>{11, 12, 13, 13}));
    EXPECT_EQ(history().size(), 3u);
    EXPECT_EQ(FriendChatFileManager::getInstance()->FriendHasUpdateMessage(other.id), 3);
    EXPECT_TRUE(FriendChatFileManager::getInstance()->hasChatMessage());
    EXPECT_EQ(history()[0].text, "一");
    EXPECT_EQ(history()[2].direction, _friend_chat_message::kReceived);
    EXPECT_EQ(history()[2].caption.rfind(other.nickname + " ", 0), 0u);

    // Opening the chat reads them and clears the count.
    openPanel();
    EXPECT_EQ(session->openingRecords().size(), 3u);
    EXPECT_EQ(FriendChatFileManager::getInstance()->FriendHasUpdateMessage(other.id), 0);
    EXPECT_FALSE(FriendChatFileManager::getInstance()->hasChatMessage());
}

TEST_F(FriendChatTest, ChatBothWaysWithReceiptsThroughAnOpenPanel) {
    openPanel();
    const int counted = SaveUserInfoModule::getInstance()->getHaoYouStatis().get("liaotian");
    ASSERT_EQ(session->send("你好"), ChatSendResult::Sent);
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getHaoYouStatis().get("liaotian"), counted + 1);
    const uint32_t bubble = panel.lastBubble;
    auto got = guestReceivesAndAcknowledges();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text, "你好");
    EXPECT_EQ(got->senderId, me);
    EXPECT_EQ(got->sequence, bubble);
    ASSERT_TRUE(panelUntil([&] { return session->pending() == 0; }, 5));
    EXPECT_TRUE(panel.has("delivered " + std::to_string(bubble)));

    // The other way: a bubble, a record, a receipt; no unread count.
    guestSays(7, "在吗");
    ASSERT_TRUE(frameUntil([&] { return panel.has("bubble 2 在吗"); }, 5));
    ASSERT_TRUE(frameUntil([&] { return other.peer->has(kCmdFriendChatReceipt); }, 5));
    EXPECT_EQ(other.peer->takeBody<FriendChatReceipt>(kCmdFriendChatReceipt)->sequence, 7u);
    EXPECT_EQ(FriendChatFileManager::getInstance()->FriendHasUpdateMessage(other.id), 0);
    const auto h = history();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].direction, _friend_chat_message::kSent);
    EXPECT_EQ(h[1].text, "在吗");

    // A panel session numbers its messages past any earlier one's.
    session.reset();
    openPanel();
    ASSERT_EQ(session->send("again"), ChatSendResult::Sent);
    EXPECT_GT(panel.lastBubble, bubble);
}

TEST_F(FriendChatTest, ForbiddenWordsAreRefusedByTheGameAndByTheServer) {
    openPanel();
    sent.clear();
    EXPECT_EQ(session->send("一起来赌博吧"), ChatSendResult::Forbidden);
    EXPECT_EQ(session->send(""), ChatSendResult::Empty);
    EXPECT_EQ(session->send(std::string(101, 'a')), ChatSendResult::TooLong);
    EXPECT_EQ(sentCount(kCmdFriendChat), 0);
    EXPECT_EQ(session->send(std::string(100, 'a')), ChatSendResult::Sent);
    ASSERT_TRUE(guestReceivesAndAcknowledges());

    // A client that does not check is stopped by the server, and told.
    guestSays(21, "一起来赌博吧");
    ASSERT_TRUE(frameUntil([&] { return other.peer->has(kCmdFriendChatFailed); }, 5));
    auto report = other.peer->takeBody<FriendChatReceipt>(kCmdFriendChatFailed);
    EXPECT_EQ(report->sequence, 21u);
    EXPECT_EQ(report->receiverId, me);
    frames(0.3);
    EXPECT_FALSE(panel.has("bubble 2 一起来赌博吧"));
}

TEST_F(FriendChatTest, AMessageToAFriendWhoWentOfflineFailsAfterTheRepetition) {
    openPanel();
    other.peer->close();
    // The server has seen the close; the game has not heard of it yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(session->send("还在吗"), ChatSendResult::Sent);
    const uint32_t bubble = panel.lastBubble;
    ASSERT_TRUE(panelUntil([&] { return panel.has("failed " + std::to_string(bubble)); }))
        << server->logText();
    EXPECT_TRUE(panel.has("sending " + std::to_string(bubble)));
    EXPECT_EQ(sentCount(kCmdFriendChat), 2);  // the message and its repetition
    EXPECT_EQ(friendState(other.id), kFriendOffline);
    EXPECT_EQ(session->send("喂"), ChatSendResult::FriendOffline);
}

TEST_F(FriendChatTest, AMessageWithoutAnyReceiptIsRepeatedAfterFourSecondsAndFailsAfterEight) {
    openPanel();
    ASSERT_EQ(session->send("听得到吗"), ChatSendResult::Sent);
    const uint32_t bubble = panel.lastBubble;
    // The guest gets both sendings and acknowledges neither.
    ASSERT_TRUE(panelUntil([&] { return panel.has("sending " + std::to_string(bubble)); }, 6));
    EXPECT_FALSE(panel.has("failed " + std::to_string(bubble)));
    ASSERT_TRUE(panelUntil([&] { return panel.has("failed " + std::to_string(bubble)); }, 6));
    int copies = 0;
    while (auto m = other.peer->takeBody<FriendChatMessage>(kCmdFriendChat)) {
        EXPECT_EQ(m->sequence, bubble);
        EXPECT_EQ(m->kind, ++copies);
    }
    EXPECT_EQ(copies, 2);
}

TEST_F(FriendChatTest, AMessageDueAgainWhileTheGameLogsInAnewDoesNotCostTheNewConnection) {
    openPanel();
    ASSERT_EQ(session->send("掉线了吗"), ChatSendResult::Sent);
    const uint32_t bubble = panel.lastBubble;
    // The connection goes before any receipt; the game connects anew and
    // asks to log in, and the message falls due again right behind the
    // login, before the server has accepted it.
    SocketThread::getInstance()->shutdown();
    hr.calls.clear();
    hall->LoginBeforeConnect(&hr);
    ASSERT_TRUE(frameUntil([&] { return hr.count("connect") > 0; }));
    ASSERT_EQ(hr.count("connect ok"), 1);
    ASSERT_TRUE(hall->requestLogin("", "", 0));
    engine::Clock::instance().advance(FriendChatSession::kTimeoutSeconds + 1);
    session->update();
    EXPECT_TRUE(panel.has("sending " + std::to_string(bubble)));
    // The new connection and its login stand; the message, never
    // acknowledged, fails as any other.
    ASSERT_TRUE(frameUntil([&] { return hr.count("login") > 0; })) << server->logText();
    EXPECT_EQ(hr.count("login ok"), 1) << server->logText();
    EXPECT_EQ(server->logText().find("before login"), std::string::npos) << server->logText();
    ASSERT_TRUE(panelUntil([&] { return panel.has("failed " + std::to_string(bubble)); }));
}

TEST_F(FriendChatTest, AnOpenPanelLeavesOtherPeoplesMessagesToTheUnreadCounts) {
    // A panel open on someone else (a friend of old, say).
    _chat_info info;
    info.userId = me;
    info.friendId = 4000000;
    info.state = kFriendFree;
    session = std::make_unique<FriendChatSession>(info, &panel);
    guestSays(5, "hello");
    ASSERT_TRUE(frameUntil([&] { return other.peer->has(kCmdFriendChatReceipt); }, 5));
    EXPECT_TRUE(panel.calls.empty());
    EXPECT_EQ(FriendChatFileManager::getInstance()->FriendHasUpdateMessage(other.id), 1);
    EXPECT_EQ(history().size(), 1u);
}

TEST_F(FriendChatTest, AChatSentFromATableIsConfirmed) {
    struct Quiet : FivaraOnline::FivaraOnlinePlaySceneCallBack {
    } table;
    auto game = engine::makeRef<FivaraOnline::FivaraOnlineLogic>(&table);  // attached now
    openPanel();
    ASSERT_EQ(session->send("下完这盘"), ChatSendResult::Sent);
    ASSERT_TRUE(guestReceivesAndAcknowledges());
    ASSERT_TRUE(panelUntil([&] { return session->pending() == 0; }, 5));
    EXPECT_TRUE(panel.has("delivered " + std::to_string(panel.lastBubble)));
    EXPECT_EQ(sentCount(kCmdFriendChat), 1);
    game->setPlaySceneCallBack(nullptr);
}

TEST_F(FriendChatTest, TheServerHoldsEachConnectionToAFewChatMessagesASecond) {
    for (uint32_t i = 1; i <= 12; ++i) guestSays(i, "msg " + std::to_string(i));
    int refused = 0, delivered = 0;
    ASSERT_TRUE(frameUntil(
        [&] {
            while (other.peer->take(kCmdFriendChatFailed)) ++refused;
            while (other.peer->take(kCmdFriendChatReceipt)) ++delivered;
            return refused + delivered == 12;
        },
        5));
    EXPECT_GT(refused, 0);
    EXPECT_GE(delivered, 6);
    EXPECT_EQ(FriendChatFileManager::getInstance()->FriendHasUpdateMessage(other.id), delivered);
    EXPECT_FALSE(other.peer->closed());  // slowed down, not thrown out
}

TEST_F(FriendChatTest, TheServerRefusesASpoofedSenderAndMessagesToStrangers) {
    // In the game's name: the guest's connection is closed, nothing arrives.
    FriendChatMessage spoof;
    spoof.senderId = me;
    spoof.receiverId = me;
    spoof.sequence = 1;
    spoof.text = "我是你";
    other.peer->send(kCmdFriendChat, spoof);
    ASSERT_TRUE(frameUntil([&] { return other.peer->closed(); }, 5));
    frames(0.3);
    EXPECT_TRUE(history().empty());
    EXPECT_NE(server->logText().find("refused"), std::string::npos);

    // A stranger's message is not delivered.
    guestLogsIn("a-stranger-device");
    guestSays(2, "你好");
    ASSERT_TRUE(frameUntil([&] { return other.peer->has(kCmdFriendChatFailed); }, 5));
    EXPECT_TRUE(history().empty());
}

}  // namespace
}  // namespace friendstest
