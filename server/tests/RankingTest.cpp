// The ranking service on loopback: registration hands out a non-zero flag,
// the same one again for the same device, and keeps it across a restart.
#include <gtest/gtest.h>

#include "TestPeer.h"
#include "protocol/Defaults.h"
#include "protocol/Ranking.h"

namespace server::test {
namespace {

// One exchange as the game makes it: a fresh connection per request.
int32_t registerDevice(uint16_t port, const std::string& device,
                       int32_t game = protocol::kRankingGameNumber) {
    TestPeer peer(port);
    if (!peer.sendPayload(protocol::encodeRegisterRequest({game, device}))) return -1;
    auto reply = peer.readPayload();
    return reply ? protocol::decodeRegisterReply(*reply) : -1;
}

TEST(RankingTest, SameDeviceSameFlagOtherDeviceOtherFlagKeptAcrossARestart) {
    TempDir dir;
    int32_t first = 0;
    {
        RunningServer s(testConfig(dir.path()));
        ASSERT_TRUE(s.started()) << s.error();
        first = registerDevice(s->rankingPort(), "device-a");
        EXPECT_GT(first, 0);
        EXPECT_EQ(registerDevice(s->rankingPort(), "device-a"), first);
        int32_t other = registerDevice(s->rankingPort(), "device-b");
        EXPECT_GT(other, 0);
        EXPECT_NE(other, first);
        // The game number is part of the key.
        int32_t otherGame = registerDevice(s->rankingPort(), "device-a", 7);
        EXPECT_GT(otherGame, 0);
        EXPECT_NE(otherGame, first);
    }
    RunningServer again(testConfig(dir.path()));
    ASSERT_TRUE(again.started()) << again.error();
    EXPECT_EQ(registerDevice(again->rankingPort(), "device-a"), first);
}

TEST(RankingTest, DevicesWithoutAnIdentifierGetFlagZero) {
    TempDir dir;
    RunningServer s(testConfig(dir.path()));
    ASSERT_TRUE(s.started()) << s.error();
    EXPECT_EQ(registerDevice(s->rankingPort(), ""), 0);
    EXPECT_EQ(registerDevice(s->rankingPort(), "00000000-0000-0000-0000-000000000000"), 0);
}

TEST(RankingTest, DeviceTextIsStoredAsDataNotSql) {
    TempDir dir;
    RunningServer s(testConfig(dir.path()));
    ASSERT_TRUE(s.started()) << s.error();
    std::string hostile = "x'); DROP TABLE registrations; --";
    int32_t flag = registerDevice(s->rankingPort(), hostile);
    EXPECT_GT(flag, 0);
    EXPECT_EQ(registerDevice(s->rankingPort(), hostile), flag);
    EXPECT_GT(registerDevice(s->rankingPort(), "device-c"), 0);
}

TEST(RankingTest, MalformedRequestsAreClosedUnanswered) {
    TempDir dir;
    RunningServer s(testConfig(dir.path()));
    ASSERT_TRUE(s.started()) << s.error();
    auto good = protocol::encodeRegisterRequest({protocol::kRankingGameNumber, "device-a"});
    auto unknownCommand = good;
    unknownCommand[4] = 2;
    auto lyingLength = good;
    lyingLength[8] = 60;  // says 60 body bytes, carries 52
    auto shortBody = good;
    shortBody.resize(30);
    for (const auto& payload : {unknownCommand, lyingLength, shortBody}) {
        TestPeer peer(s->rankingPort());
        ASSERT_TRUE(peer.sendPayload(payload));
        auto rest = peer.readAll(2000ms);
        ASSERT_TRUE(rest) << "still open";
        EXPECT_TRUE(rest->empty());
    }
}

}  // namespace
}  // namespace server::test
