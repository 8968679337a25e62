#pragma once
// Several real fivara-server processes on one machine: game servers named
// s1, s2, ... and a gateway, all on one Redis and one PostgreSQL database,
// with players logged in wherever a test puts them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FriendSteps.h"
#include "PostgresProcess.h"
#include "RedisProcess.h"
#include "ServerProcess.h"
#include "TablePlayer.h"
#include "protocol/Friends.h"
#include "protocol/Gateway.h"

namespace server::test {

class ClusterFixture : public ::testing::Test {
  protected:
    static constexpr int32_t kFriendRoom = 104;

    // `privateRedis`: a redis-server of the test's own even beside a shared one.
    explicit ClusterFixture(bool privateRedis = false) : redis(privateRedis) {}

    void SetUp() override {
        ASSERT_TRUE(redis.ready()) << "no redis-server";
        ASSERT_TRUE(store.ok()) << store.error();
    }

    // A game server named `id` (its gateway too, like every server).
    looptest::ServerProcess& gameServer(const std::string& id,
                                        std::vector<std::string> more = {}) {
        std::vector<std::string> flags = {"--server-id", id};
        flags.insert(flags.end(), more.begin(), more.end());
        return start(flags);
    }
    // A process that is a gateway and nothing else.
    looptest::ServerProcess& gatewayOnly() { return start({"--no-game", "--no-ranking"}); }

    // Until `watcher` has seen the server `id` live (or gone), by its log.
    ::testing::AssertionResult sees(const looptest::ServerProcess& watcher, const std::string& id,
              const char* what = "is live") {
        return logSays(watcher, "server '" + id + "' " + what);
    }
    ::testing::AssertionResult logSays(const looptest::ServerProcess& s, const std::string& text,
                                       std::chrono::milliseconds timeout = 8000ms) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (s.logText().find(text) != std::string::npos) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(20ms);
        }
        return ::testing::AssertionFailure() << "no '" << text << "' in the log:\n" << s.logText();
    }

    TablePlayer& player(looptest::ServerProcess& on, const std::string& device) {
        players_.push_back(std::make_unique<TablePlayer>(on.port("game"), device, kFriendRoom));
        EXPECT_TRUE(players_.back()->loggedIn()) << device;
        return *players_.back();
    }
    // The next 0xBA65 about `friendId` that `p` gets: its state, or -1.
    int32_t stateTold(TablePlayer& p, uint32_t friendId, std::chrono::milliseconds timeout = 6000ms) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            auto s = p.waitBody<protocol::_st_friend_state>(protocol::kCmdFriendState, left);
            if (!s) return -1;
            if (s->userId == friendId) return s->state;
        }
        return -1;
    }

    // The game port a gateway's 0x1010 hands out (0: closed unanswered).
    uint16_t handedOut(const looptest::ServerProcess& gateway) {
        TestPeer peer(gateway.port("gateway"));
        protocol::ByteWriter w;
        protocol::encode(w, protocol::GatewayRequest{"org.fivara.game", 22});
        if (!peer.sendPayload(headed(protocol::kCmdGateway, w.take()))) return 0;
        return portOf(peer.readPayload(), protocol::kCmdGateway);
    }
    // The game port of a friend table's server by the gateway's 0x1012 (0: none).
    uint16_t tableServer(const looptest::ServerProcess& gateway, const std::string& code) {
        TestPeer peer(gateway.port("gateway"));
        protocol::ByteWriter w;
        protocol::encode(w, protocol::GatewayTableRequest{"org.fivara.game", 22, code});
        if (!peer.sendPayload(headed(protocol::kCmdGatewayTable, w.take()))) return 0;
        return portOf(peer.readPayload(), protocol::kCmdGatewayTable);
    }
    static uint16_t portOf(const std::optional<std::vector<uint8_t>>& reply, uint16_t command) {
        if (!reply || commandOf(*reply) != command ||
            reply->size() < protocol::kHeadBytes + protocol::GatewayReply::kBytes)
            return 0;
        const uint8_t* body = reply->data() + protocol::kHeadBytes;
        return static_cast<uint16_t>(body[4] | body[5] << 8);
    }

    // Redis's answer to `args` once it is `wanted` (none: nil), or the last one.
    std::optional<std::string> redisUntil(const std::vector<std::string>& args,
                                          std::optional<std::string> wanted,
                                          std::chrono::milliseconds timeout = 5000ms) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            auto got = redis.command(args);
            if (got == wanted || std::chrono::steady_clock::now() >= deadline) return got;
            std::this_thread::sleep_for(20ms);
        }
    }

    looptest::RedisProcess redis;  // outlives the servers
    looptest::PostgresDatabase store;  // the one store all servers share
    std::vector<std::unique_ptr<looptest::ServerProcess>> servers_;
    std::vector<std::unique_ptr<TablePlayer>> players_;

  private:
    looptest::ServerProcess& start(const std::vector<std::string>& more) {
        std::vector<std::string> flags = redis.serverFlags();
        for (const std::string& f : {std::string("--store"), std::string("postgresql"),
                                     std::string("--postgres"), store.conninfo()})
            flags.push_back(f);
        for (const char* f : {"--idle-timeout", "60", "--store-busy-timeout", "20"})
            flags.push_back(f);
        flags.insert(flags.end(), more.begin(), more.end());
        servers_.push_back(std::make_unique<looptest::ServerProcess>(flags));
        // One at a time: the first one sets the store up.
        EXPECT_NE(servers_.back()->port("gateway"), 0) << servers_.back()->logText();
        return *servers_.back();
    }
};

}  // namespace server::test
