// The frame client against peers on loopback that misbehave on purpose.
#include <gtest/gtest.h>

#include "LoopbackPeer.h"
#include "net/QYNClient.h"
#include "net/SWL_Public.h"
#include "protocol/Defaults.h"

using namespace looptest;

namespace {

// Drives the frame client against peers that split, join, cut or withhold frames. Each peer plays
// its part on a PeerThread while the test reads on its own thread, and receive turns many short
// waits into one outcome: a payload size, 0 for nothing yet, or -1 for a lost connection. Most
// peers end with closedByPeer, which holds their socket open so that a close of their own does not
// decide the result. The last two tests use the connect call and its handle directly.
const std::vector<uint8_t> kHello = {1, 1, 0x05, 0xC0, 'h', 'i'};

// Reads until a payload arrives, the connection fails, or time runs out.
int receive(QYNClient& client, std::vector<uint8_t>& out, int attempts = 200) {
    // 200 attempts of 10 ms make about two seconds, well past the 400 ms stall time-out of
    // quickConfig, so a stalled frame ends as -1 here and not as 0.
    for (int i = 0; i < attempts; ++i) {
        const int n = client.RecvAllData(out, 10);
        if (n != 0) return n;
    }
    return 0;
}

TEST(QYNClient, ALengthPrefixInTwoPiecesIsWaitedFor) {
    Listener listener;
    PeerThread peer([&] {
        const int fd = listener.accept();
        std::vector<uint8_t> frame = frameOf(kHello);
        // Two bytes are half of the four-byte length prefix, so the client cannot know the size of
        // the frame yet.
        writeAll(fd, {frame.begin(), frame.begin() + 2});
        pause(100);
        writeAll(fd, {frame.begin() + 2, frame.end()});
        closedByPeer(fd);
        ::close(fd);
    });
    QYNClient client("127.0.0.1", listener.port(), quickConfig());
    ASSERT_TRUE(client.Connected());
    std::vector<uint8_t> out;
    pause(50);  // the first two bytes are there, the rest is not
    // Half a prefix counts as nothing yet. The client has to keep those two bytes, or the receive
    // below could not put the frame together.
    EXPECT_EQ(client.RecvAllData(out, 0), 0);
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(receive(client, out), static_cast<int>(kHello.size()));
    EXPECT_EQ(out, kHello);
}

TEST(QYNClient, TwoFramesAtOnceComeOutOneByOneAndShortPayloadsAreDropped) {
    Listener listener;
    const std::vector<uint8_t> second = {1, 1, 0x22, 0x40, 7, 8, 9, 10};
    PeerThread peer([&] {
        const int fd = listener.accept();
        std::vector<uint8_t> bytes = frameOf(kHello);
        // The three-byte and the empty payload are both shorter than the 4 bytes of a message
        // head. The client has to pass over them without reporting anything, so the next result is
        // the 8 bytes of second.
        for (auto& part : {frameOf({1, 2, 3}), frameOf({}), frameOf(second)})
            bytes.insert(bytes.end(), part.begin(), part.end());
        writeAll(fd, bytes);
        closedByPeer(fd);
        ::close(fd);
    });
    QYNClient client("127.0.0.1", listener.port(), quickConfig());
    std::vector<uint8_t> out;
    // All four frames may arrive in a single read; the first result must still be kHello alone,
    // with the rest kept for later calls.
    ASSERT_EQ(receive(client, out), static_cast<int>(kHello.size()));
    EXPECT_EQ(out, kHello);
    ASSERT_EQ(receive(client, out), static_cast<int>(second.size()));
    EXPECT_EQ(out, second);
    EXPECT_TRUE(client.Connected());
}

TEST(QYNClient, ALengthAboveTheCapDropsTheConnection) {
    struct Case {
        size_t cap;
        uint32_t length;
    };
    // 65537 and 1048577 are one byte past 64 KiB and 1 MiB. 0xFFFFFFFF would be -1 in a signed
    // 32-bit integer and slip under a signed comparison with the cap.
    for (const Case c :
         {Case{protocol::kMaxPayloadBeforeLogin, (64u << 10) + 1},
          Case{protocol::kMaxPayload, (1u << 20) + 1}, Case{protocol::kMaxPayload, 0xFFFFFFFFu}}) {
        Listener listener;
        bool dropped = false;
        PeerThread peer([&] {
            const int fd = listener.accept();
            // No payload follows, so the length has to be judged from the prefix alone.
            writeAll(fd, lengthOnly(c.length));
            dropped = closedByPeer(fd);
            ::close(fd);
        });
        QYNClient client("127.0.0.1", listener.port(), quickConfig());
        client.SetPayloadCap(c.cap);
        std::vector<uint8_t> out;
        EXPECT_EQ(receive(client, out), -1) << c.length;
        EXPECT_FALSE(client.Connected());
        // The join comes before dropped is read, because the peer's thread writes that plain bool.
        // The client is still in scope, so the close the peer saw came from the failure and not
        // from the client's destruction.
        peer.join();
        EXPECT_TRUE(dropped) << "the peer is let go at once";
    }
}

TEST(QYNClient, APeerThatClosesOrStallsMidFrameLosesTheConnection) {
    for (bool closes : {true, false}) {
        Listener listener;
        PeerThread peer([&] {
            const int fd = listener.accept();
            std::vector<uint8_t> frame = frameOf(kHello);
            // The four bytes of the prefix and two more: the frame has begun but cannot be
            // completed.
            writeAll(fd, {frame.begin(), frame.begin() + 6});
            // When the peer stalls, its socket stays open for up to a second, longer than the 400
            // ms after which the client should give up by itself.
            if (!closes) closedByPeer(fd);
            ::close(fd);
        });
        QYNClient client("127.0.0.1", listener.port(), quickConfig());
        std::vector<uint8_t> out;
        EXPECT_EQ(receive(client, out), -1) << (closes ? "closes" : "stalls");
        EXPECT_FALSE(client.Connected());
    }
}

TEST(QYNClient, ARequestToAPeerThatNeverAnswersGivesNoReply) {
    Listener listener;
    std::vector<uint8_t> request;
    PeerThread peer([&] {
        const int fd = listener.accept();
        request = readFrame(fd);
        // Keeps the connection open without a word, so the empty reply comes from the client's 400
        // ms reply time-out and not from a close.
        closedByPeer(fd, 2000);
        ::close(fd);
    });
    {
        QYNClient client("127.0.0.1", listener.port(), quickConfig());
        std::vector<uint8_t> reply;
        EXPECT_EQ(client.SendAndRecv(kHello.data(), static_cast<int>(kHello.size()), reply), 0);
        EXPECT_TRUE(reply.empty());
    }
    // The peer's thread writes request, so it is compared only after the join.
    peer.join();
    EXPECT_EQ(request, kHello);
}

TEST(QYNClient, NothingToReadKeepsTheConnectionAndADisconnectedClientSendsNothing) {
    Listener listener;
    PeerThread peer([&] {
        const int fd = listener.accept();
        closedByPeer(fd);
        ::close(fd);
    });
    QYNClient client("127.0.0.1", listener.port(), quickConfig());
    std::vector<uint8_t> out;
    EXPECT_EQ(client.RecvAllData(out, 0), 0);
    EXPECT_TRUE(client.Connected());

    Listener refusing(false);
    QYNClient lost("127.0.0.1", refusing.port(), quickConfig());
    EXPECT_FALSE(lost.Connected());
    // Without a connection a send reports 0 bytes, while a read reports -1, since 0 from a read
    // means a live connection with nothing waiting.
    EXPECT_EQ(lost.SendAllData(kHello.data(), static_cast<int>(kHello.size())), 0);
    EXPECT_EQ(lost.RecvAllData(out, 0), -1);
}

TEST(QYNClient, ARefusedConnectFailsWithinItsTimeOutAndLeavesNoDescriptor) {
    SWL_Init();
    Listener refusing(false);
    // Counted once the listener exists, so its own descriptor is in both counts and a difference
    // can only come from the connect.
    const int before = openDescriptors();
    const auto start = std::chrono::steady_clock::now();
    CSWL_TCP_Handle* handle = SWL_TCP_Connect1(refusing.port(), "127.0.0.1", 0, 5000);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(handle, nullptr);
    // EXPECT_EQ does not end the test, so an unexpected handle is still released.
    if (handle) handle->Release();
    EXPECT_LT(took, std::chrono::milliseconds(5000));
    EXPECT_EQ(openDescriptors(), before);
}

}  // namespace

namespace {

TEST(TcpHandle, RecvAllWithoutWaitingThenAfterThePeerClosedAndNoSendsOnceFailed) {
    Listener listener;
    PeerThread peer([&] {
        const int fd = listener.accept();
        // Leaves the first RecvAll a moment in which the connection is open and nothing has been
        // sent; the close then ends the second one.
        pause(50);
        ::close(fd);
    });
    TcpHandlePtr handle(SWL_TCP_Connect1(listener.port(), "127.0.0.1", 0, 2000));
    ASSERT_TRUE(handle);
    char buffer[8];
    EXPECT_EQ(handle->RecvAll(buffer, 8, 0), 0);     // nothing waiting: at once
    EXPECT_EQ(handle->RecvAll(buffer, 8, 2000), -1);  // the peer closed
    EXPECT_FALSE(handle->Failed()) << "RecvAll leaves the error flag alone";
    // Recv, unlike RecvAll, sets the error flag, and from then on SendAll answers -1. The order of
    // these checks matters for that reason.
    EXPECT_EQ(handle->Recv(buffer, 8), -1);
    EXPECT_TRUE(handle->Failed());
    EXPECT_EQ(handle->SendAll(buffer, 8, 1000), -1);
}

}  // namespace
