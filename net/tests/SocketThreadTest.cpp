// The connection object against peers on loopback: one message a frame, in
// order; sends that never wait on the network; the bounded queue; the
// gateway exchange and the checks on its reply.
#include <gtest/gtest.h>

#include <atomic>

#include "LoopbackPeer.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "net/SWL_Public.h"
#include "net/SocketThread.h"
#include "protocol/Gateway.h"
#include "protocol/MessageHead.h"

using namespace looptest;

namespace {

// Tests SocketThread against real peers: received frames wait in a queue, and each
// socketDataDispatch hands at most one to the handler, so a test either watches the queue fill or
// keeps dispatching. The fixture stores quick settings before each test and the defaults after it;
// a test that needs others sets them before it opens a connection. The later tests put a gateway
// in front, whose reply says which game server to open. The recorder copies each body during the
// call, without the 4 bytes of the head that length includes.
struct Recorder : SocketMessageHandler {
    std::vector<std::vector<uint8_t>> bodies;
    std::vector<uint16_t> commands;
    std::vector<int> lengths;
    void onSocketMessage(protocol::message_head* head, const uint8_t* body, int length) override {
        commands.push_back(head->command);
        lengths.push_back(length);
        bodies.emplace_back(body, body + length - 4);
    }
};

class SocketThreadTest : public ::testing::Test {
  protected:
    void SetUp() override { net::setNetConfig(quickConfig()); }
    void TearDown() override { net::setNetConfig(net::NetConfig()); }

    // Dispatches until `count` messages went by or time runs out.
    void dispatchUntil(SocketThread& s, Recorder& r, size_t count) {
        // Sleeps only when the queue is empty, so a backlog drains at full speed; 500 turns keep a
        // lost message from hanging the test.
        for (int i = 0; i < 500 && r.bodies.size() < count; ++i) {
            s.socketDataDispatch(0);
            if (s.queuedMessages() == 0) pause(5);
        }
    }
};

std::vector<uint8_t> message(uint16_t command, std::vector<uint8_t> body) {
    return protocol::makePayload(command, body);
}

TEST_F(SocketThreadTest, TwoFramesArrivingTogetherAreHandedOverOnePerFrameInOrder) {
    Listener listener;
    PeerThread peer([&] {
        const int fd = listener.accept();
        std::vector<uint8_t> bytes = frameOf(message(0x4023, {1, 2, 3}));
        const std::vector<uint8_t> second = frameOf(message(0x4021, {9}));
        bytes.insert(bytes.end(), second.begin(), second.end());
        writeAll(fd, bytes);
        closedByPeer(fd);
        ::close(fd);
    });
    SocketThread s;
    Recorder r;
    s.setDispatch(&r);
    ASSERT_TRUE(s.openWithIP("127.0.0.1", listener.port()));
    // Waits without dispatching until both messages are queued. Only then does the first dispatch
    // show that it hands over one message although a second is ready.
    for (int i = 0; i < 200 && s.queuedMessages() < 2; ++i) pause(5);
    ASSERT_EQ(s.queuedMessages(), 2u);
    s.socketDataDispatch(0);
    EXPECT_EQ(r.commands, std::vector<uint16_t>{0x4023});
    s.socketDataDispatch(0);
    EXPECT_EQ(r.commands, (std::vector<uint16_t>{0x4023, 0x4021}));
    EXPECT_EQ(r.lengths, (std::vector<int>{7, 5}));  // the head's 4 bytes included
    EXPECT_EQ(r.bodies[0], (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(SocketThreadTest, ASendGoesOutWhileAFrameTricklesIn) {
    Listener listener;
    // Declared before the peer, whose thread writes it, so that it outlives that thread.
    std::vector<uint8_t> sent;
    PeerThread peer([&] {
        const int fd = listener.accept();
        const std::vector<uint8_t> frame = frameOf(message(0x4023, {1, 2, 3, 4, 5, 6}));
        // The four bytes of the prefix and three more, which leaves the client in the middle of a
        // frame.
        writeAll(fd, {frame.begin(), frame.begin() + 7});
        // The rest only comes once the client's message is here: a client
        // that let the slow frame hold up its sends would never send it.
        sent = readFrame(fd, 2000);
        writeAll(fd, {frame.begin() + 7, frame.end()});
        closedByPeer(fd);
        ::close(fd);
    });
    net::NetConfig patient = quickConfig();
    // The frame is slow on purpose here; with the 400 ms of quickConfig the stall time-out could
    // drop the connection before the rest is sent.
    patient.stallTimeoutMs = 5000;
    net::setNetConfig(patient);
    SocketThread s;
    Recorder r;
    s.setDispatch(&r);
    ASSERT_TRUE(s.openWithIP("127.0.0.1", listener.port()));
    // Lets the first piece arrive, so the send below really happens in the middle of a frame.
    pause(50);
    const uint8_t body[] = {7, 7};
    s.sendDate(0xC005, body, sizeof body);
    dispatchUntil(s, r, 1);
    // The join makes sent ready to read. The client is still connected, so the peer may first
    // spend its full second in closedByPeer.
    peer.join();
    EXPECT_EQ(sent, message(0xC005, {7, 7}));
    ASSERT_EQ(r.commands.size(), 1u);
    EXPECT_EQ(r.bodies[0], (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(SocketThreadTest, TheQueueStopsGrowingUntilTheMainThreadCatchesUpAndLosesNothing) {
    // Has to stay above kMaxQueuedMessages, or the queue would never be seen to stop at its limit.
    constexpr int kSent = 300;
    Listener listener;
    PeerThread peer([&] {
        const int fd = listener.accept();
        std::vector<uint8_t> bytes;
        for (int i = 0; i < kSent; ++i) {
            // The index travels as two bytes, low one first, because 300 values do not fit in one:
            // 299 becomes 43 and 1, and the check at the end gets back 43 | 1 << 8 = 299.
            const auto f =
                frameOf(message(0x4023, {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)}));
            bytes.insert(bytes.end(), f.begin(), f.end());
        }
        writeAll(fd, bytes);
        closedByPeer(fd);
        ::close(fd);
    });
    SocketThread s;
    Recorder r;
    s.setDispatch(&r);
    ASSERT_TRUE(s.openWithIP("127.0.0.1", listener.port()));
    for (int i = 0; i < 200 && s.queuedMessages() < SocketThread::kMaxQueuedMessages; ++i) pause(5);
    // Gives the queue time to overshoot, if it were going to, before its size is checked.
    pause(50);
    EXPECT_EQ(s.queuedMessages(), SocketThread::kMaxQueuedMessages);
    dispatchUntil(s, r, kSent);
    // The messages held back at the limit must all arrive in the end, and the loop below checks
    // that their order is kept too.
    ASSERT_EQ(r.bodies.size(), static_cast<size_t>(kSent));
    for (int i = 0; i < kSent; ++i) EXPECT_EQ(r.bodies[i][0] | r.bodies[i][1] << 8, i);
}

TEST_F(SocketThreadTest, FramesAbove64KiBAreTakenOnlyAfterLogin) {
    for (bool loggedIn : {false, true}) {
        Listener listener;
        PeerThread peer([&] {
            const int fd = listener.accept();
            pause(50);  // the login is in before the frame comes
            // 100 << 10 is 102400 bytes of body, well above the 65536 of 64 KiB.
            writeAll(fd, frameOf(message(0x4023, std::vector<uint8_t>(100u << 10, 1))));
            closedByPeer(fd);
            ::close(fd);
        });
        SocketThread s;
        Recorder r;
        s.setDispatch(&r);
        ASSERT_TRUE(s.openWithIP("127.0.0.1", listener.port()));
        s.setLoggedIn(loggedIn);
        // Ends as soon as either outcome shows: the body was handed over, or the connection is
        // gone.
        for (int i = 0; i < 200 && r.bodies.empty() && s.isConnected(); ++i) {
            s.socketDataDispatch(0);
            pause(5);
        }
        EXPECT_EQ(r.bodies.size(), loggedIn ? 1u : 0u);
        // A frame that is too large before login costs the connection and not just the message.
        EXPECT_EQ(s.isConnected(), loggedIn);
    }
}

TEST_F(SocketThreadTest, SendsToAPeerThatReadsNothingPileUpOnlyToABoundThenTheConnectionGoes) {
    Listener listener;
    std::atomic<bool> done{false};
    PeerThread peer([&] {
        const int fd = listener.accept();
        while (!done) pause(10);  // never reads
        ::close(fd);
    });
    SocketThread s;
    ASSERT_TRUE(s.openWithIP("127.0.0.1", listener.port()));
    // 60 KiB a message, so 400 sends offer about 23 MiB, meant to fill the socket buffers and then
    // the client's own bound.
    const std::vector<uint8_t> body(60u << 10, 0x42);
    for (int i = 0; i < 400 && s.isConnected(); ++i)
        s.sendDate(0x4022, body.data(), static_cast<int>(body.size()));
    // sendDate does not wait for the network, so the drop may show only after the last call; up to
    // two seconds are allowed for it.
    for (int i = 0; i < 200 && s.isConnected(); ++i) pause(10);
    EXPECT_FALSE(s.isConnected());
    s.sendDate(0x4022, body.data(), 4);  // still harmless
    // Lets the peer out of its loop; without this the join at the end of the test would wait
    // forever.
    done = true;
}

TEST_F(SocketThreadTest, NoClientNoHandlerAndAFailedOpenAreHarmless) {
    SocketThread s;
    const uint8_t body[] = {1};
    s.sendDate(0xC005, body, 1);  // before any open: nothing, and no failure
    s.socketDataDispatch(0);
    EXPECT_FALSE(s.openWithIP());  // no address stored yet

    Listener refusing(false);
    // Counted after the refusing socket was opened, so any growth comes from the failed opens.
    const int descriptors = openDescriptors();
    EXPECT_FALSE(s.openWithIP("127.0.0.1", refusing.port()));
    EXPECT_FALSE(s.isConnected());
    // Taken after the first failed open, so a thread that s keeps is already in the count and the
    // second open may not add another.
    const int threads = runningThreads();
    EXPECT_FALSE(s.openWithIP());  // the stored address again
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_EQ(runningThreads(), threads) << "no second connection thread";

    // Messages without a handler reach nobody and are freed one per frame.
    Listener listener;
    PeerThread peer([&] {
        const int fd = listener.accept();
        writeAll(fd, frameOf(message(0x4023, {1})));
        closedByPeer(fd);
        ::close(fd);
    });
    // The same object has to connect normally after its two failed opens.
    ASSERT_TRUE(s.openWithIP("127.0.0.1", listener.port()));
    for (int i = 0; i < 200 && s.queuedMessages() < 1; ++i) pause(5);
    EXPECT_EQ(s.queuedMessages(), 1u);
    // No handler was set, yet the message has to leave the queue, or the queue would fill up to
    // its limit.
    s.socketDataDispatch(0);
    EXPECT_EQ(s.queuedMessages(), 0u);
}

TEST_F(SocketThreadTest, TheSharedInstanceDispatchesFromTheEnginesFrames) {
    Listener listener;
    PeerThread peer([&] {
        const int fd = listener.accept();
        writeAll(fd, frameOf(message(0x4023, {5})));
        closedByPeer(fd);
        ::close(fd);
    });
    SocketThread* s = SocketThread::getInstance();
    Recorder r;
    s->setDispatch(&r);
    ASSERT_TRUE(s->openWithIP("127.0.0.1", listener.port()));
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    for (int i = 0; i < 200 && r.bodies.empty(); ++i) {
        // The test never calls socketDataDispatch itself: each update stands for one frame of the
        // engine, and the message has to come through it.
        scheduler->update(1.0f / 60);
        pause(5);
    }
    EXPECT_EQ(r.commands, std::vector<uint16_t>{0x4023});
    // r is local to this test while the shared instance lives on, so the pointer is taken back
    // before r is gone.
    s->setDispatch(nullptr);
    // Called by hand, since the shared instance is no local object whose destructor would run
    // here.
    s->shutdown();
}

// A gateway on loopback that answers one 0x1010 with the given reply payload.
struct Gateway {
    Listener listener;
    std::vector<uint8_t> request;
    // Set this before a client connects: the thread starts with the object but looks here only
    // after a request has come in. Left empty, the request gets no answer and the connection stays
    // open.
    std::vector<uint8_t> reply;
    // The last member, so that the listener and both buffers exist before the thread starts and
    // are still there until it is joined.
    PeerThread thread{[this] {
        const int fd = listener.accept();
        if (fd < 0) return;
        request = readFrame(fd);
        if (!reply.empty()) writeAll(fd, frameOf(reply));
        closedByPeer(fd);
        ::close(fd);
    }};
};

// Four address bytes in dotted order and a two-byte port make a body of 6 bytes behind the head.
std::vector<uint8_t> gatewayReply(uint16_t command, std::vector<uint8_t> address, uint16_t port) {
    protocol::ByteWriter w;
    for (uint8_t b : address) w.u8(b);
    w.u16(port);
    return message(command, w.take());
}

TEST_F(SocketThreadTest, TheGatewayNamesTheGameServerThatIsThenOpened) {
    Listener game;
    PeerThread gamePeer([&] {
        const int fd = game.accept();
        closedByPeer(fd);
        ::close(fd);
    });
    // Held by pointer because the thread keeps the address of the object, which therefore must not
    // move; reset() then joins the thread at a chosen point.
    auto gateway = std::make_unique<Gateway>();
    gateway->reply = gatewayReply(protocol::kCmdGateway, {127, 0, 0, 1}, game.port());
    net::NetConfig c = quickConfig();
    c.gatewayPort = gateway->listener.port();
    net::setNetConfig(c);

    SocketThread s;
    EXPECT_EQ(s.getGameSeverIP(22), 1);
    EXPECT_TRUE(s.isConnected());
    EXPECT_EQ(s.gameServerAddress(), "127.0.0.1");
    EXPECT_EQ(s.gameServerPort(), game.port());
    gateway.reset();
}

TEST_F(SocketThreadTest, AGatewayReplyOfTheWrongShapeOpensNothing) {
    // Nobody accepts here, but the system completes connects to a listening socket by itself. A
    // client that believed a bad reply naming this port would therefore count as connected and be
    // noticed.
    Listener game;
    struct Case {
        const char* what;
        std::vector<uint8_t> reply;
    };
    // Each reply is wrong in one respect only. The short one has 5 bytes of body where an address
    // and a port need 6.
    const std::vector<Case> cases = {
        {"no reply", {}},
        {"short", message(protocol::kCmdGateway, {127, 0, 0, 1, 1})},
        {"other command", gatewayReply(0x1011, {127, 0, 0, 1}, game.port())},
        {"address 0", gatewayReply(protocol::kCmdGateway, {0, 0, 0, 0}, game.port())},
        {"port 0", gatewayReply(protocol::kCmdGateway, {127, 0, 0, 1}, 0)},
    };
    for (const Case& c : cases) {
        auto gateway = std::make_unique<Gateway>();
        gateway->reply = c.reply;
        net::NetConfig config = quickConfig();
        config.gatewayPort = gateway->listener.port();
        net::setNetConfig(config);
        // A new object for each case, so no address or connection is left over from the one
        // before.
        SocketThread s;
        EXPECT_EQ(s.getGameSeverIP(22), 0) << c.what;
        EXPECT_FALSE(s.isConnected()) << c.what;
        gateway.reset();
    }
}

TEST_F(SocketThreadTest, TheGatewayRequestCarriesThePackageNameAndGameId) {
    auto gateway = std::make_unique<Gateway>();
    net::NetConfig c = quickConfig();
    c.gatewayPort = gateway->listener.port();
    net::setNetConfig(c);
    SocketThread s;
    // The gateway has no reply set, so 0 is expected; this test is about what was sent.
    EXPECT_EQ(s.getGameSeverIP(37), 0);
    // The gateway's thread writes request, so it may be decoded only after the join.
    gateway->thread.join();
    protocol::ByteReader r(gateway->request);
    protocol::message_head head;
    protocol::GatewayRequest request;
    // Both decodes share one reader: the head has to come off first for the request to start at
    // the right byte.
    ASSERT_TRUE(protocol::decode(r, head));
    ASSERT_TRUE(protocol::decode(r, request));
    EXPECT_EQ(head.command, protocol::kCmdGateway);
    // The whole payload, with the 4 bytes of the head included, which leaves 68 for the request.
    EXPECT_EQ(gateway->request.size(), 72u);
    EXPECT_EQ(request.packageName, "com.fivara.gobang");
    EXPECT_EQ(request.gameId, 37);
}

}  // namespace
