// Connecting, the one session heartbeat and its loss, against a real
// fivara-server.
#include "OnlineFixture.h"

#ifdef FIVARA_SERVER_BINARY
#include "online/OnlineSession.h"
#include "protocol/Commands.h"

using namespace onlinetest;

namespace {

// Adds nothing to the base fixture; it gives these tests their own suite name.
class Session : public OnlineTest {};

// Counts overlapping hits too, because the search resumes one character after each match: "aa" in
// "aaa" counts 2.
int occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// The second call hands its own listener to the connect already under way, so the one result goes
// to that listener and the first stays silent.
TEST_F(Session, ASecondConnectWhileOneRunsStartsNoOtherAndItsListenerHearsTheResult) {
    startServer();
    Recorder first, second;
    auto hall = makeHall(first);
    hall->LoginBeforeConnect(&first);
    hall->LoginBeforeConnect(&second);
    // At most one rather than exactly one, as the connect thread may already have finished by now.
    EXPECT_LE(engine::activeWorkerThreads(), 1);
    ASSERT_TRUE(frameUntil([&] { return !hall->isConnecting(); }));
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls, std::vector<std::string>{"connect ok"});
    EXPECT_TRUE(SocketThread::getInstance()->isConnected());
    // One gateway exchange, one game connection.
    const std::string log = server->logText();
    // The space after the 1 keeps "gateway #10" from counting as number 1. The two counts agree
    // only when no gateway line carries another number.
    EXPECT_EQ(occurrences(log, "gateway #"), occurrences(log, "gateway #1 "));
    EXPECT_EQ(occurrences(log, "game #"), 1);
}

TEST_F(Session, AnUnreachableGatewayIsReportedAsNotConnected) {
    // Holds the port until the test ends, so no other program can start listening on it meanwhile.
    looptest::Listener refusing(false);  // bound, not listening: every connect is refused
    net::NetConfig config = looptest::quickConfig();
    config.gatewayPort = refusing.port();
    net::setNetConfig(config);
    Recorder r;
    auto hall = makeHall(r);
    hall->LoginBeforeConnect(&r);
    ASSERT_TRUE(frameUntil([&] { return !r.calls.empty(); }));
    EXPECT_EQ(r.calls, std::vector<std::string>{"connect failed"});
}

TEST_F(Session, ALogicGoneWhileItsConnectRunsIsNotWaitedForAndItsResultReachesNobody) {
    // A gateway that takes the connection and never answers keeps the
    // connect thread busy until its reply time-out.
    looptest::Listener silent;
    net::NetConfig config = looptest::quickConfig();
    config.gatewayPort = silent.port();
    net::setNetConfig(config);
    Recorder r;
    {
        // The recorder lives outside this block and so outlasts the logic: a late result would be
        // written down there and fail the last check.
        auto hall = makeHall(r);
        hall->LoginBeforeConnect(&r);
    }  // the logic goes here, with its thread still running
    // A worker still running here shows that destroying the logic did not wait for the thread.
    EXPECT_GE(engine::activeWorkerThreads(), 1);
    EXPECT_TRUE(engine::waitForWorkerThreads(10));
    // Frames run after the worker has ended, so a result still queued for the game's thread would
    // be delivered before the check.
    frames(1);
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(Session, OneHeartbeatPerSessionKeepsItAliveWhateverNumberOfLogicObjects) {
    startServer();
    Recorder hubListener, lobbyListener;
    auto hub = makeHall(hubListener);
    auto lobby = makeHall(lobbyListener);  // the newest is attached
    lobby->LoginBeforeConnect(&lobbyListener);
    ASSERT_TRUE(frameUntil([&] { return lobbyListener.count("connect ok") == 1; }));
    // Drops what the connect sent, so the count below covers these 45 seconds alone.
    sent.clear();
    frames(45);
    // Two logic objects with a heartbeat each would have sent 8.
    EXPECT_EQ(sentCount(protocol::kCmdHeartbeat), 4);
    EXPECT_EQ(hubListener.count("relogin"), 0);
    EXPECT_EQ(lobbyListener.count("relogin"), 0);
    EXPECT_TRUE(SocketThread::getInstance()->isConnected());
}

TEST_F(Session, AKilledServerIsReportedLostOnceToTheAttachedLogicOnly) {
    startServer();
    Recorder hubListener, lobbyListener;
    auto hub = makeHall(hubListener);
    auto lobby = makeHall(lobbyListener);
    lobby->LoginBeforeConnect(&lobbyListener);
    ASSERT_TRUE(frameUntil([&] { return lobbyListener.count("connect ok") == 1; }));
    frames(11);  // one heartbeat answered
    // Read before the server goes: the loss limit is measured from the last answer, not from the
    // kill.
    const int64_t answered = OnlineSession::getInstance()->lastAnswerMs();
    server.reset();
    // The outcome of the wait is left to the next check, which wants the successful report as the
    // latest call.
    frameUntil([&] { return lobbyListener.count("relogin") > 0; }, 20);
    ASSERT_EQ(lobbyListener.calls.back(), "relogin ok");
    const int64_t lostAfter = engine::Clock::instance().nowMs() - answered;
    EXPECT_GT(lostAfter, OnlineSession::kLossMs);
    // Allows 1.1 s beyond the limit for the loss to be noticed and reported.
    EXPECT_LE(lostAfter, OnlineSession::kLossMs + 1100);
    frames(14);  // the next alarm comes at the earliest 15 s later
    EXPECT_EQ(lobbyListener.count("relogin"), 1);
    EXPECT_EQ(hubListener.count("relogin"), 0);
    // 14 + 2 = 16 s after the first report, past the 15 s gap, so the second alarm has come.
    frames(2);
    EXPECT_EQ(lobbyListener.count("relogin"), 2);
}

TEST_F(Session, TheHeartbeatStopsWithTheLastLogicObject) {
    Recorder r;
    {
        auto hall = makeHall(r);
        EXPECT_EQ(OnlineSession::getInstance()->liveLogics(), 1u);
    }
    EXPECT_EQ(OnlineSession::getInstance()->liveLogics(), 0u);
    frames(21);
    EXPECT_EQ(sentCount(protocol::kCmdHeartbeat), 0);
    // The dispatch must be cleared with the last logic, or it would point at a destroyed object.
    EXPECT_EQ(SocketThread::getInstance()->getDispatch(), nullptr);
}

}  // namespace
#endif
