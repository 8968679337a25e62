// The framed connection on its own, under a test service that logs a peer
// in on command 0x0001, sends bursts or large replies on 0x0003 to 0x0005,
// and answers everything else with the size it received: the cap rises from
// 64 KiB to 1 MiB with the login, and never further; output sent in one go
// arrives whole and in order; a peer that does not read is cut off.
#include <gtest/gtest.h>

#include "TestPeer.h"
#include "core/Connection.h"
#include "core/Listener.h"
#include "core/SessionTable.h"
#include "protocol/Defaults.h"
#include "protocol/Frame.h"

namespace server::test {
namespace {

constexpr uint16_t kBurst = 0x0003;           // 300 frames of growing size in one turn
constexpr uint16_t kLargeReply = 0x0004;      // one 64 KiB frame
constexpr uint16_t kReplyThenClose = 0x0005;  // a frame, then the connection closed
constexpr int kBurstFrames = 300;

// Frame `i` of a burst: its index, then i * 37 bytes that depend on it.
std::vector<uint8_t> burstFrame(int i) {
    std::vector<uint8_t> body(4 + static_cast<size_t>(i) * 37);
    protocol::writeLength(body.data(), static_cast<uint32_t>(i));
    for (size_t k = 4; k < body.size(); ++k) body[k] = static_cast<uint8_t>(i + k);
    return headed(kBurst, body);
}

class LoginEcho final : public ConnectionHandler {
  public:
    void onPayload(Connection& c, std::span<const uint8_t> payload) override {
        const uint16_t command = commandOf({payload.begin(), payload.end()});
        if (command == 0x0001) c.markLoggedIn();
        if (command == kBurst) {
            for (int i = 0; i < kBurstFrames; ++i) c.send(burstFrame(i));
            return;
        }
        if (command == kLargeReply) {
            c.send(headed(kLargeReply, std::vector<uint8_t>(64 * 1024, 0x5a)));
            return;
        }
        if (command == kReplyThenClose) {
            c.send(headed(kReplyThenClose));
            c.close(CloseReason::Refused);
            return;
        }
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

TEST_F(ConnectionTest, FramesSentTogetherArriveWholeAndInOrder) {
    TestPeer peer(listener.port());
    for (int round = 0; round < 2; ++round) {  // the second round finds the queue in use again
        ASSERT_TRUE(peer.sendPayload(headed(kBurst)));
        for (int i = 0; i < kBurstFrames; ++i) {
            auto frame = peer.readPayload(5000ms);
            ASSERT_TRUE(frame) << "round " << round << ", frame " << i;
            ASSERT_EQ(*frame, burstFrame(i)) << "round " << round << ", frame " << i;
        }
    }
    ASSERT_TRUE(peer.sendPayload(headed(0x0002)));
    EXPECT_EQ(sizeAnswered(peer), 4u);
}

TEST_F(ConnectionTest, AReplySentJustBeforeACloseStillArrives) {
    TestPeer peer(listener.port());
    ASSERT_TRUE(peer.sendPayload(headed(kReplyThenClose)));
    auto reply = peer.readPayload(5000ms);
    ASSERT_TRUE(reply);
    EXPECT_EQ(commandOf(*reply), kReplyThenClose);
    EXPECT_TRUE(peer.closedWithin(2000ms));
}

TEST_F(ConnectionTest, APeerThatDoesNotReadIsClosedOverTheOutputBound) {
    limits.maxPendingOutput = 256 * 1024;
    TestPeer peer(listener.port());
    // Asks for 32 MiB and reads none of it: more than the socket buffers on
    // both sides and the bound behind them can hold.
    // The server may cut it off before the last request is sent.
    for (int i = 0; i < 512 && peer.sendPayload(headed(kLargeReply)); ++i) {
    }
    EXPECT_TRUE(peer.closedWithin(5000ms));
}

}  // namespace
}  // namespace server::test
