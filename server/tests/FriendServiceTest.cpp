// The friend system over the wire, on a server object: the limit of 60
// friends a side, requests in another user's name, and the chat's
// friendship check across friendships that end and begin again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

#include "HallPeer.h"
#include "TestPeer.h"
#include "protocol/Friends.h"

namespace server::test {
namespace {

using namespace protocol;

class FriendServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.emplace(testConfig(dir.path()));
        ASSERT_TRUE((*server_).started()) << (*server_).error();
    }
    uint16_t port() { return (**server_).gamePort(); }
    // Changes the store behind the running server's back, as an operator would.
    void sql(const std::string& statement) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() + "/fivara-server.db").c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // Reads until a message of `command` comes, skipping pushes meanwhile.
    std::optional<std::vector<uint8_t>> until(TestPeer& peer, uint16_t command) {
        for (int i = 0; i < 50; ++i) {
            auto p = peer.readPayload();
            if (!p) return std::nullopt;
            if (commandOf(*p) == command)
                return std::vector<uint8_t>(p->begin() + kHeadBytes, p->end());
        }
        return std::nullopt;
    }
    // `owner` gets `n` friends of accounts made for it.
    void fillFriends(uint32_t owner, int n) {
        sql("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " +
            std::to_string(n) +
            ") INSERT INTO accounts (package, device_hash, nickname, created_at, last_login)"
            " SELECT 'pkg', 'filler' || i, 'filler' || i, 0, 0 FROM k;"
            "INSERT INTO friends (owner, friend, since) SELECT " +
            std::to_string(owner) +
            ", user_id, 0 FROM accounts WHERE package = 'pkg';"
            "INSERT INTO friends (owner, friend, since) SELECT user_id, " +
            std::to_string(owner) + ", 0 FROM accounts WHERE package = 'pkg';");
    }

    TempDir dir;
    std::optional<RunningServer> server_;
};

TEST_F(FriendServiceTest, AnAcceptanceIsRefusedWhenTheOtherSideHasSixtyFriends) {
    TestPeer a(port()), g(port());
    auto ua = logIn(a, "device-a");
    auto ug = logIn(g, "device-g");
    ASSERT_TRUE(ua && ug);
    ASSERT_TRUE(send(a, kCmdFriendAdd, FriendPairRequest{ua->userId, ug->userId}));
    ASSERT_TRUE(until(a, kCmdFriendAddDone));
    ASSERT_TRUE(until(g, kCmdFriendApplied));

    // a's list fills up while g thinks about it.
    fillFriends(ua->userId, 60);
    ASSERT_TRUE(send(g, kCmdFriendAnswer, FriendApplyAnswer{ug->userId, ua->userId, 1}));
    EXPECT_TRUE(until(g, kCmdFriendAnswerFull));
    ASSERT_TRUE(send(a, kCmdFriendList, FriendUserRequest{ua->userId}));
    auto list = until(a, kCmdFriendListReply);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 60 * friend_info::kBytes);
    // A full list asks nobody either.
    TestPeer h(port());
    auto uh = logIn(h, "device-h");
    ASSERT_TRUE(send(a, kCmdFriendAdd, FriendPairRequest{ua->userId, uh->userId}));
    EXPECT_TRUE(until(a, kCmdFriendAddRefused));
    // One friend fewer, and g's answer (the application waited) goes through.
    sql("DELETE FROM friends WHERE friend = (SELECT MIN(user_id) FROM accounts WHERE package = "
        "'pkg')"
        " OR owner = (SELECT MIN(user_id) FROM accounts WHERE package = 'pkg');");
    ASSERT_TRUE(send(g, kCmdFriendAnswer, FriendApplyAnswer{ug->userId, ua->userId, 1}));
    EXPECT_TRUE(until(g, kCmdFriendAnswerDone));
    auto added = until(a, kCmdFriendAdded);
    ASSERT_TRUE(added);
    friend_info f;
    ASSERT_TRUE(decodeBody(*added, f));
    EXPECT_EQ(f.userId, ug->userId);
    EXPECT_EQ(f.state, kFriendFree);
}

// The chat checks friendships from friend ids it keeps in memory after a
// user's first message; an ended or a new friendship must show at once.
TEST_F(FriendServiceTest, ChatFollowsAFriendshipThatEndsAndBeginsAgain) {
    TestPeer a(port()), g(port());
    auto ua = logIn(a, "device-a");
    auto ug = logIn(g, "device-g");
    ASSERT_TRUE(ua && ug);
    auto befriend = [&] {
        ASSERT_TRUE(send(a, kCmdFriendAdd, FriendPairRequest{ua->userId, ug->userId}));
        ASSERT_TRUE(until(g, kCmdFriendApplied));
        ASSERT_TRUE(send(g, kCmdFriendAnswer, FriendApplyAnswer{ug->userId, ua->userId, 1}));
        ASSERT_TRUE(until(a, kCmdFriendAdded));
        ASSERT_TRUE(until(g, kCmdFriendAdded));
    };
    uint32_t sequence = 0;
    auto say = [&] {
        FriendChatMessage m;
        m.sequence = ++sequence;
        m.senderId = ua->userId;
        m.receiverId = ug->userId;
        m.text = "hello";
        return send(a, kCmdFriendChat, m);
    };
    befriend();
    ASSERT_TRUE(say());
    auto heard = until(g, kCmdFriendChat);
    ASSERT_TRUE(heard);
    FriendChatMessage m;
    ASSERT_TRUE(decodeBody(*heard, m));
    EXPECT_EQ(m.sequence, 1u);
    FriendChatReceipt r;
    r.sequence = 1;
    r.senderId = ua->userId;
    r.receiverId = ug->userId;
    ASSERT_TRUE(send(g, kCmdFriendChatReceipt, r));
    auto receipt = until(a, kCmdFriendChatReceipt);
    ASSERT_TRUE(receipt);
    ASSERT_TRUE(decodeBody(*receipt, r));
    EXPECT_EQ(r.sequence, 1u);

    // g ends it: a's next message is not delivered.
    ASSERT_TRUE(send(g, kCmdFriendDelete, FriendPairRequest{ug->userId, ua->userId}));
    ASSERT_TRUE(until(g, kCmdFriendDeleteDone));
    ASSERT_TRUE(until(a, kCmdFriendRemoved));
    ASSERT_TRUE(say());
    auto failed = until(a, kCmdFriendChatFailed);
    ASSERT_TRUE(failed);
    ASSERT_TRUE(decodeBody(*failed, r));
    EXPECT_EQ(r.sequence, 2u);

    // Friends again: delivered again.
    befriend();
    ASSERT_TRUE(say());
    heard = until(g, kCmdFriendChat);
    ASSERT_TRUE(heard);
    ASSERT_TRUE(decodeBody(*heard, m));
    EXPECT_EQ(m.sequence, 3u);
}

TEST_F(FriendServiceTest, RequestsInAnotherUsersNameCloseTheConnection) {
    for (uint16_t command : {kCmdFriendList, kCmdFriendAdd, kCmdFriendDelete, kCmdFriendRemark}) {
        SCOPED_TRACE(command);
        TestPeer a(port());
        auto ua = logIn(a, "device-a");
        ASSERT_TRUE(ua);
        std::vector<uint8_t> body(72, 0);
        body[0] = 1;  // user id 1: not this session's
        a.sendPayload(headed(command, body));
        EXPECT_TRUE(a.closedWithin(2000ms));
    }
}

}  // namespace
}  // namespace server::test
