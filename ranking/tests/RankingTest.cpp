// Registration with the ranking service: against peers on loopback that
// answer right or wrong, and against a real fivara-server.
#include <gtest/gtest.h>

#include <filesystem>

#include "LoopbackPeer.h"
#include "engine/FileUtils.h"
#include "engine/MainThread.h"
#include "engine/UserDefault.h"
#include "protocol/Ranking.h"
#include "ranking/CCmdManager.h"
#include "ranking/CGameBaseInfo.h"
#include "ranking/CNetOper.h"
#ifdef FIVARA_SERVER_BINARY
#include "ServerProcess.h"
#endif

using namespace looptest;

namespace {

// A ranking service that answers one request with the given payload.
struct RankingPeer {
    Listener listener;
    std::vector<uint8_t> reply;
    std::vector<uint8_t> request;
    bool connected = false;
    // Declared last, so the listener and the fields its lambda uses exist before the thread
    // starts.
    PeerThread thread{[this] {
        const int fd = listener.accept(500);
        // Nobody connected in time, so `connected` stays false for the test to check.
        if (fd < 0) return;
        connected = true;
        request = readFrame(fd);
        // An empty reply stands for a service that reads the request and never answers.
        if (!reply.empty()) writeAll(fd, frameOf(reply));
        closedByPeer(fd);
        ::close(fd);
    }};
};

// The 12 bytes in front of a reply's body. The length is passed in rather than counted, so a test
// can make it disagree with the body that follows.
std::vector<uint8_t> header(uint16_t mark, int32_t command, int32_t bodyLength) {
    protocol::ByteWriter w;
    w.u8(0);
    w.u8(1);
    w.u16(mark);
    w.i32(command);
    w.i32(bodyLength);
    return w.take();
}

class Ranking : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test runs going on at the same time out of each other's
        // settings.
        dir = std::filesystem::temp_directory_path() /
              ("fivara-ranking-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
        // Dropped after the path has changed, so that the next getInstance starts from this test's
        // directory.
        engine::UserDefault::destroyInstance();
        net::setNetConfig(quickConfig());
        // This is static and outlives a test; without the reset, a flag from an earlier test would
        // still be in memory.
        CGameBaseInfo::m_stGameBaseInfo = {};
    }
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(dir);
        net::setNetConfig(net::NetConfig());
    }
    // Waits for the worker, then runs what it handed to the main thread.
    void settle() {
        // At most 600 rounds, so a stuck worker leads to a failed check and not to a test that
        // hangs.
        for (int i = 0; i < 600 && CNetOper::GetInstance()->pending() > 0; ++i) pause(10);
        // The worker only posts its result. SaveGameFlag runs here, on the test's own thread, so
        // nothing is stored before this call.
        engine::drainMainThreadQueue();
    }
    int storedFlag() { return engine::UserDefault::getInstance()->getIntegerForKey("GameFlag", 0); }

    std::filesystem::path dir;
};

TEST_F(Ranking, AFirstLaunchRegistersAndTheFlagIsStoredOnTheMainThread) {
    RankingPeer peer;
    std::vector<uint8_t> reply = header(protocol::kRankingReplyMark, 1, 4);
    // Little-endian: 0x39 + 0x30 * 256 = 57 + 12288 = 12345.
    for (uint8_t b : {0x39, 0x30, 0, 0}) reply.push_back(b);  // 12345
    peer.reply = reply;
    CGameBaseInfo::Start("127.0.0.1", peer.listener.port(), 22);
    settle();
    EXPECT_EQ(storedFlag(), 12345);
    EXPECT_EQ(CGameBaseInfo::GetGameFlag(), 12345);
    // The peer's thread writes `request`, so it has to end before the test reads it.
    peer.thread.join();
    protocol::RegisterRequest request;
    ASSERT_TRUE(protocol::decodeRegisterRequest(peer.request, request));
    EXPECT_EQ(request.gameNumber, 22);
    EXPECT_EQ(request.deviceId.size(), 32u);
}

// Each reply breaks one rule of the format or carries the flag 0. Where a body is present it
// mostly starts with 1, so a decoder that skipped its check would store 1 and fail the test.
TEST_F(Ranking, RepliesOfTheWrongShapeStoreNothing) {
    struct Case {
        const char* what;
        std::vector<uint8_t> reply;
    };
    auto with = [](std::vector<uint8_t> head, std::vector<uint8_t> body) {
        head.insert(head.end(), body.begin(), body.end());
        return head;
    };
    const std::vector<Case> cases = {
        {"body length 8",
         with(header(protocol::kRankingReplyMark, 1, 8), {1, 0, 0, 0, 2, 0, 0, 0})},
        {"shorter than it says", with(header(protocol::kRankingReplyMark, 1, 4), {1, 0})},
        {"header only", header(protocol::kRankingReplyMark, 1, 4)},
        {"other mark", with(header(0x1002, 1, 4), {1, 0, 0, 0})},
        {"other command", with(header(protocol::kRankingReplyMark, 2, 4), {1, 0, 0, 0})},
        {"flag 0", with(header(protocol::kRankingReplyMark, 1, 4), {0, 0, 0, 0})},
        {"no answer", {}},
    };
    // Every case has a peer on its own port, and Start points the one worker at it. As nothing was
    // stored by the case before, each Start queues a registration again.
    for (const Case& c : cases) {
        RankingPeer peer;
        peer.reply = c.reply;
        CGameBaseInfo::Start("127.0.0.1", peer.listener.port(), 22);
        settle();
        EXPECT_EQ(storedFlag(), 0) << c.what;
        EXPECT_EQ(CGameBaseInfo::GetGameFlag(), 0) << c.what;
    }
}

TEST_F(Ranking, AStoredFlagOrAnEmptyHostSendsNothing) {
    {
        RankingPeer peer;
        engine::UserDefault::getInstance()->setIntegerForKey("GameFlag", 99);
        engine::UserDefault::getInstance()->setStringForKey("GameUserName", "Ann");
        CGameBaseInfo::Start("127.0.0.1", peer.listener.port(), 22);
        settle();
        // Joining waits until the peer has given up on a connection; only then is `connected`
        // final.
        peer.thread.join();
        EXPECT_FALSE(peer.connected);
        EXPECT_EQ(CGameBaseInfo::GetGameFlag(), 99);
        EXPECT_EQ(CGameBaseInfo::GetGameUserName(), "Ann");
    }
    // With the flag cleared, Start would register again, so the empty host is the only thing left
    // that can prevent it.
    engine::UserDefault::getInstance()->setIntegerForKey("GameFlag", 0);
    CGameBaseInfo::Start("", 6600, 22);
    EXPECT_EQ(CNetOper::GetInstance()->pending(), 0);
    // The empty host has left the worker without a manager, so even a direct push is refused.
    EXPECT_FALSE(CNetOper::GetInstance()->PushCmd(_net_oper_cmd{}));
}

#ifdef FIVARA_SERVER_BINARY
TEST_F(Ranking, TheServiceGivesTheSameFlagToTheSameDeviceAgain) {
    ServerProcess server;
    const uint16_t port = server.port("ranking");
    ASSERT_NE(port, 0) << server.logText();
    CGameBaseInfo::Start("127.0.0.1", port, 22);
    settle();
    const int first = storedFlag();
    EXPECT_NE(first, 0) << server.logText();

    // Clearing the stored flag makes the second Start register as if at a first launch. Start
    // looks at the settings, so the flag still in memory does not matter.
    engine::UserDefault::getInstance()->setIntegerForKey("GameFlag", 0);
    CGameBaseInfo::Start("127.0.0.1", port, 22);
    settle();
    EXPECT_EQ(storedFlag(), first);
}
#endif

}  // namespace
