// Guest accounts and sessions against real loopback sockets: the account of
// a device, what the store keeps of the device id, refused logins, takeover
// by a second login, log-out, and requests before login or in another
// user's name.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "HallPeer.h"
#include "core/Log.h"
#include "protocol/Commands.h"
#include "protocol/Defaults.h"
#include "protocol/Hall.h"

namespace server::test {
namespace {

class LoginTest : public ::testing::Test {
  protected:
    TempDir dir;
    ServerConfig config = testConfig(dir.path());
};

TEST_F(LoginTest, GuestGetsAnAccountAndTheSameDeviceGetsItBackAlsoAfterARestart) {
    uint32_t first = 0;
    {
        RunningServer s(config);
        ASSERT_TRUE(s.started()) << s.error();
        TestPeer peer(s->gamePort());
        auto back = logIn(peer, "device-one");
        ASSERT_TRUE(back);
        first = back->userId;
        EXPECT_NE(first, 0u);
        EXPECT_EQ(back->nickname, "\xE6\xB8\xB8\xE5\xAE\xA2" + std::to_string(first));
        EXPECT_EQ(back->gold, 100);
        EXPECT_EQ(back->points, 0);
        EXPECT_EQ(back->profilePresent, 1);

        // Another device, and the same device under another package, are others.
        TestPeer other(s->gamePort());
        auto second = logIn(other, "device-two");
        ASSERT_TRUE(second);
        EXPECT_NE(second->userId, first);
        EXPECT_NE(second->nickname, back->nickname);
        TestPeer otherPackage(s->gamePort());
        auto third = logIn(otherPackage, "device-one", "org.other.game");
        ASSERT_TRUE(third);
        EXPECT_NE(third->userId, first);
        EXPECT_NE(third->userId, second->userId);
    }
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer peer(s->gamePort());
    auto again = logIn(peer, "device-one");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->userId, first);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LoginTest, StoreKeepsAKeyedHashOfTheDeviceIdNeverTheIdItself) {
    const std::string device = "5f1c2a9e-device-id-in-the-clear";
    {
        RunningServer s(config);
        ASSERT_TRUE(s.started()) << s.error();
        TestPeer peer(s->gamePort());
        ASSERT_TRUE(logIn(peer, device));
    }
    std::string db = dir.path() + "/fivara-server.db";
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(handle, "SELECT device_hash FROM accounts;", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    std::string hash(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(handle);
    EXPECT_EQ(hash.size(), 64u);
    EXPECT_EQ(hash.find(device), std::string::npos);
    // Nowhere in the files either (the log is off, the write-ahead log is
    // folded in when the server closes the store).
    for (const char* suffix : {"", "-wal"})
        EXPECT_EQ(fileBytes(db + suffix).find(device), std::string::npos) << suffix;
}

TEST_F(LoginTest, ExternalMalformedAndDeviceLessLoginsAreRefusedAndTheConnectionStays) {
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer peer(s->gamePort());

    auto external = guestLogin("device-one");
    external.loginType = 1;
    external.account = "qq_0123456789";
    external.password = "abcdefghijklmno";
    auto noDevice = guestLogin("");
    auto sharedDevice = guestLogin("00000000-0000-0000-0000-000000000000");
    for (const auto& request : {external, noDevice, sharedDevice}) {
        ASSERT_TRUE(send(peer, protocol::kCmdLogin, request));
        EXPECT_EQ(nextCommand(peer), protocol::kCmdLoginRefused);
    }
    ASSERT_TRUE(peer.sendPayload(headed(protocol::kCmdLogin, std::vector<uint8_t>(100, 0))));
    EXPECT_EQ(nextCommand(peer), protocol::kCmdLoginRefused2);

    // Still not logged in: the lobby is closed to it...
    TestPeer lobby(s->gamePort());
    ASSERT_TRUE(send(lobby, protocol::kCmdLogin, external));
    EXPECT_EQ(nextCommand(lobby), protocol::kCmdLoginRefused);
    ASSERT_TRUE(send(lobby, protocol::kCmdRoomList, protocol::GameAndUserRequest{3, 10001}));
    EXPECT_TRUE(lobby.closedWithin(2000ms));
    // ...but a guest login on the same connection goes through.
    EXPECT_TRUE(logIn(peer, "device-one"));
}

TEST_F(LoginTest, SecondLoginOfTheSameAccountClosesTheOlderConnection) {
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer older(s->gamePort());
    auto first = logIn(older, "device-one");
    ASSERT_TRUE(first);
    TestPeer bystander(s->gamePort());
    ASSERT_TRUE(logIn(bystander, "device-two"));

    TestPeer newer(s->gamePort());
    auto second = logIn(newer, "device-one");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->userId, first->userId);
    EXPECT_TRUE(older.closedWithin(2000ms));

    // The newer one and the other account carry on.
    for (TestPeer* p : {&newer, &bystander}) {
        ASSERT_TRUE(p->sendPayload(headed(protocol::kCmdHeartbeat)));
        EXPECT_EQ(nextCommand(*p), protocol::kCmdHeartbeat);
    }
    ASSERT_TRUE(send(newer, protocol::kCmdGetRecords, protocol::UserIdBody{second->userId}));
    EXPECT_EQ(nextCommand(newer), protocol::kCmdRecords);
}

TEST_F(LoginTest, LoginLiftsThePayloadCapAndLogoutLowersItAgain) {
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer peer(s->gamePort());
    auto back = logIn(peer, "device-one");
    ASSERT_TRUE(back);
    // Above the cap before login, within it after: answered.
    std::vector<uint8_t> big(protocol::kMaxPayloadBeforeLogin + 100, 0);
    ASSERT_TRUE(peer.sendPayload(headed(protocol::kCmdHeartbeat, big)));
    EXPECT_EQ(nextCommand(peer), protocol::kCmdHeartbeat);

    ASSERT_TRUE(send(peer, protocol::kCmdLogout, protocol::UserIdBody{back->userId}));
    ASSERT_TRUE(peer.sendPayload(headed(protocol::kCmdHeartbeat)));
    EXPECT_EQ(nextCommand(peer), protocol::kCmdHeartbeat);
    // Logged out: the lobby is closed again, the connection with it.
    ASSERT_TRUE(send(peer, protocol::kCmdGetRecords, protocol::UserIdBody{back->userId}));
    EXPECT_TRUE(peer.closedWithin(2000ms));
}

TEST_F(LoginTest, RequestInAnotherUsersNameIsRefusedByClosing) {
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer victim(s->gamePort());
    auto other = logIn(victim, "device-victim");
    ASSERT_TRUE(other);
    TestPeer peer(s->gamePort());
    auto own = logIn(peer, "device-one");
    ASSERT_TRUE(own);
    ASSERT_TRUE(send(peer, protocol::kCmdChangeNickname,
                     protocol::NicknameChange{other->userId, "stolen"}));
    auto rest = peer.readAll(2000ms);
    ASSERT_TRUE(rest) << "still open";
    EXPECT_TRUE(rest->empty()) << "answered";
    // A log-out in the victim's name does not log the victim out.
    TestPeer again(s->gamePort());
    ASSERT_TRUE(logIn(again, "device-one"));
    ASSERT_TRUE(send(again, protocol::kCmdLogout, protocol::UserIdBody{other->userId}));
    EXPECT_TRUE(again.closedWithin(2000ms));
    ASSERT_TRUE(send(victim, protocol::kCmdGetRecords, protocol::UserIdBody{other->userId}));
    auto records = victim.readPayload();
    ASSERT_TRUE(records);
    EXPECT_EQ(commandOf(*records), protocol::kCmdRecords);
}

}  // namespace
}  // namespace server::test

namespace server::test {
namespace {

TEST(LogSafeTest, PeerTextCannotBreakOrForgeALogLine) {
    EXPECT_EQ(logSafe("org.fivara\n2026-12-24T00:00:00Z forged\r\x7F\t"),
              "org.fivara?2026-12-24T00:00:00Z forged???");
    EXPECT_EQ(logSafe("\xE6\xB8\xB8\xE5\xAE\xA2"), "\xE6\xB8\xB8\xE5\xAE\xA2");  // UTF-8 kept
}

}  // namespace
}  // namespace server::test
