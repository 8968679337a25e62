// The framed connection on its own, under a test service that logs a peer
// in on command 0x0001 and echoes everything else: the cap rises from
// 64 KiB to 1 MiB with the login, and never further.
#include <gtest/gtest.h>

#include "TestPeer.h"
#include "core/Connection.h"
#include "core/Listener.h"
#include "core/SessionTable.h"
#include "protocol/Defaults.h"
#include "protocol/Frame.h"

namespace server::test {
namespace {

class LoginEcho final : public ConnectionHandler {
  public:
    void onPayload(Connection& c, std::span<const uint8_t> payload) override {
        if (commandOf({payload.begin(), payload.end()}) == 0x0001) c.markLoggedIn();
        // Answers with the head and the payload's size, not the whole payload.
        uint32_t n = static_cast<uint32_t>(payload.size());
        std::vector<uint8_t> answer = {payload[0], payload[1], payload[2], payload[3]};
        for (int i = 0; i < 4; ++i) answer.push_back(static_cast<uint8_t>(n >> (8 * i)));
        c.send(answer);
    }
};

class ConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        limits.capBeforeLogin = protocol::kMaxPayloadBeforeLogin;
        limits.capAfterLogin = protocol::kMaxPayload;
        limits.frameWord = protocol::kDefaultFrameWord;
        std::string error;
        ASSERT_TRUE(listener.open(asio::ip::make_address("127.0.0.1"), 0, error)) << error;
        thread = std::thread([this] { loop.run(); });
    }
    void TearDown() override {
        asio::post(loop, [this] {
            listener.close();
            table.closeAll();
        });
        if (thread.joinable()) thread.join();
    }

    asio::io_context loop;
    ConnectionLimits limits;
    LoginEcho handler;
    SessionTable table;
    Listener listener{loop, "test", [this](asio::ip::tcp::socket s) {
                          auto c = std::make_shared<Connection>(std::move(s), table.nextId(),
                                                                "test", limits, handler, table);
                          table.add(c);
                          c->start();
                      }};
    std::thread thread;
};

uint32_t sizeAnswered(TestPeer& peer) {
    auto reply = peer.readPayload(5000ms);
    if (!reply || reply->size() != 8) return 0;
    return protocol::readLength(reply->data() + 4);
}

TEST_F(ConnectionTest, CapRisesToOneMebibyteWithTheLogin) {
    const size_t big = protocol::kMaxPayloadBeforeLogin * 2;
    TestPeer peer(listener.port());
    ASSERT_TRUE(peer.sendPayload(headed(0x0001)));
    EXPECT_EQ(sizeAnswered(peer), 4u);
    ASSERT_TRUE(peer.sendPayload(headed(0x0002, std::vector<uint8_t>(big - 4, 7))));
    EXPECT_EQ(sizeAnswered(peer), big);
    ASSERT_TRUE(peer.sendPayload(headed(0x0002, std::vector<uint8_t>(protocol::kMaxPayload - 4))));
    EXPECT_EQ(sizeAnswered(peer), protocol::kMaxPayload);
    uint8_t length[4];
    protocol::writeLength(length, protocol::kMaxPayload + 1);
    ASSERT_TRUE(peer.sendRaw({length, length + 4}));
    EXPECT_TRUE(peer.closedWithin(2000ms));
}

TEST_F(ConnectionTest, WithoutLoginTheSmallCapHolds) {
    TestPeer peer(listener.port());
    ASSERT_TRUE(peer.sendPayload(headed(0x0002)));
    EXPECT_EQ(sizeAnswered(peer), 4u);
    uint8_t length[4];
    protocol::writeLength(length, protocol::kMaxPayloadBeforeLogin + 1);
    ASSERT_TRUE(peer.sendRaw({length, length + 4}));
    EXPECT_TRUE(peer.closedWithin(2000ms));
}

}  // namespace
}  // namespace server::test
