// Faults at the real server: clients that die in the middle of something,
// one that stops reading, one that trickles a frame, and a store that cannot
// be written. The server drops the culprit, refuses what needs the store, and
// everyone else goes on as before.
#include <sqlite3.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "HostileSupport.h"
#include "TablePlayer.h"
#include "protocol/Commands.h"
#include "protocol/Defaults.h"
#include "protocol/Frame.h"
#include "protocol/Friends.h"
#include "protocol/Hall.h"
#include "protocol/Store.h"

namespace server::test {
namespace {

using namespace std::chrono;
using protocol::GameOverStruct;

// Two players of room 101 seated at one table; black() moves first.
struct Table {
    explicit Table(uint16_t port, const std::string& name)
        : a(port, name + "-a"), b(port, name + "-b") {
        ok = a.loggedIn() && b.loggedIn() && a.enter() && b.enter() && a.askPairing() &&
             b.askPairing() && a.readPairing() && b.readPairing();
    }
    TablePlayer& black() { return a.seat == 0 ? a : b; }
    TablePlayer& white() { return a.seat == 0 ? b : a; }
    // Both players see the stone.
    bool moveSeen(TablePlayer& mover, int x, int y) {
        if (!mover.move(x, y)) return false;
        for (TablePlayer* p : {&a, &b}) {
            auto made = p->waitBody<protocol::MoveChessPieceStruct>(protocol::kCmdMoveMade);
            if (!made || made->x != x || made->y != y) return false;
        }
        return true;
    }
    TablePlayer a, b;
    bool ok = false;
};

std::vector<uint8_t> loginFrame(const std::string& device) {
    return protocol::encodeFrame(protocol::makeMessage(protocol::kCmdLogin, guestLogin(device)),
                                 protocol::kDefaultFrameWord);
}

TEST(HostileFaultTest, ClientsDyingMidFrameMidLoginAndMidGameHarmNobody) {
    HostileServer server;
    ASSERT_NE(server.port(), 0);
    Bystander bystander(server.port());
    ASSERT_TRUE(bystander.loggedIn());

    const auto frame = loginFrame("dies-mid-login");
    const std::pair<const char*, std::function<void(TestPeer&)>> deaths[] = {
        {"inside the length", [&](TestPeer& p) { p.sendRaw({frame.begin(), frame.begin() + 2}); }},
        {"inside the payload",
         [&](TestPeer& p) { p.sendRaw({frame.begin(), frame.begin() + frame.size() / 2}); }},
        {"right after the login, before its answer", [&](TestPeer& p) { p.sendRaw(frame); }},
        {"during the answer", [&](TestPeer& p) {
             p.sendRaw(frame);
             p.readPayload(2000ms);  // 0xA003 read, 0xA004 left unread
         }}};
    for (const auto& [name, die] : deaths) {
        SCOPED_TRACE(name);
        auto peer = std::make_unique<TestPeer>(server.port());
        die(*peer);
        peer.reset();
    }
    // The account half made by the dead logins is whole.
    TestPeer again(server.port());
    auto back = logIn(again, "dies-mid-login");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->gold, 100);

    // Mid-game: the other player hears of the drop and keeps the table.
    Table t(server.port(), "dies-mid-game");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(t.moveSeen(t.black(), 7, 7));
    TablePlayer& stays = t.black();
    t.white().peer.reset();
    EXPECT_TRUE(stays.waitFor(protocol::kCmdPlayerCut).has_value());
    ASSERT_TRUE(stays.peer->sendPayload(headed(protocol::kCmdHeartbeat)));
    EXPECT_TRUE(stays.waitFor(protocol::kCmdHeartbeat).has_value());

    EXPECT_TRUE(server.up());
    EXPECT_TRUE(bystander.unharmed()) << bystander.report();
}

size_t residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6));
    return 0;
}

TEST(HostileFaultTest, AClientThatStopsReadingIsDroppedWithItsOutputBounded) {
    // No rate limit, so that one connection can ask for far more than it reads.
    HostileServer server({"--rate-limit", "0"});
    ASSERT_NE(server.port(), 0);
    Bystander bystander(server.port());
    ASSERT_TRUE(bystander.loggedIn());
    TestPeer deaf(server.port(), "127.0.0.1", 4096);
    auto back = logIn(deaf, "never-reads");
    ASSERT_TRUE(back.has_value());
    const size_t before = residentKiB(server.pid());

    // Room lists asked for and never read, in batches of a thousand frames.
    std::vector<uint8_t> batch;
    const auto one = protocol::encodeFrame(
        protocol::makeMessage(protocol::kCmdRoomList,
                              protocol::GameAndUserRequest{protocol::kDefaultGameId, back->userId}),
        protocol::kDefaultFrameWord);
    for (int i = 0; i < 1000; ++i) batch.insert(batch.end(), one.begin(), one.end());
    const auto start = steady_clock::now();
    bool dropped = false;
    while (!dropped && steady_clock::now() - start < 20s) dropped = !deaf.sendRaw(batch);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(server.logCountSoon("closed: output not read", 1, 5000ms), 1u);
    // What the server held for it is bounded (4 MiB of frames, and what the
    // sockets hold), not all it was asked for.
    EXPECT_LT(residentKiB(server.pid()), before + 64 * 1024);
    EXPECT_TRUE(server.up());
    EXPECT_TRUE(bystander.unharmed()) << bystander.report();
}

TEST(HostileFaultTest, ASlowSenderIsDroppedAfterTheFrameTimeOut) {
    HostileServer server({"--frame-timeout", "2"});
    ASSERT_NE(server.port(), 0);
    Bystander bystander(server.port());
    ASSERT_TRUE(bystander.loggedIn());

    // A frame that comes whole within the time-out is served, however slowly.
    TestPeer patient(server.port());
    for (uint8_t byte : protocol::encodeFrame(headed(protocol::kCmdHeartbeat),
                                              protocol::kDefaultFrameWord)) {
        ASSERT_TRUE(patient.sendRaw({byte}));
        std::this_thread::sleep_for(40ms);
    }
    auto answer = patient.readPayload();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(commandOf(*answer), protocol::kCmdHeartbeat);

    // A login trickled a byte every 100 ms: still unfinished after the time-out.
    TestPeer trickle(server.port());
    const auto frame = loginFrame("trickles");
    const auto start = steady_clock::now();
    size_t sent = 0;
    while (sent < frame.size() && trickle.sendRaw({frame[sent]})) {
        ++sent;
        std::this_thread::sleep_for(100ms);
        if (steady_clock::now() - start > 10s) break;
    }
    EXPECT_LT(sent, frame.size());
    // Two seconds, the sweep's second, and the send that meets the close.
    EXPECT_LT(steady_clock::now() - start, 8s);
    EXPECT_EQ(server.logCountSoon("closed: frame time-out", 1), 1u);
    EXPECT_TRUE(server.up());
    EXPECT_TRUE(bystander.unharmed()) << bystander.report();
}

// The store file held by another writer: every write of the server waits its
// busy time-out and fails, as on a full disk or an unwritable file.
class StoreLock {
  public:
    explicit StoreLock(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) == SQLITE_OK)
            held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~StoreLock() { release(); }
    bool held() const { return held_; }
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

TEST(HostileFaultTest, AnUnwritableStoreRefusesWhatNeedsItAndTheGamesGoOn) {
    HostileServer server({"--store-busy-timeout", "0.2"});
    ASSERT_NE(server.port(), 0);
    Bystander bystander(server.port());
    ASSERT_TRUE(bystander.loggedIn());
    Table t(server.port(), "store-fault");
    ASSERT_TRUE(t.ok);
    TablePlayer shopper(server.port(), "store-fault-shopper");
    ASSERT_TRUE(shopper.loggedIn());

    StoreLock lock(server.dbPath());
    ASSERT_TRUE(lock.held());

    // A new account cannot be made: "could not be served".
    TestPeer newcomer(server.port());
    ASSERT_TRUE(send(newcomer, protocol::kCmdLogin, guestLogin("store-fault-newcomer")));
    EXPECT_EQ(nextCommand(newcomer), protocol::kCmdLoginRefused2);
    // Purchases, nickname changes and rewards are refused; nothing is taken.
    protocol::BuyRequest buy;
    buy.gameId = protocol::kDefaultGameId;
    buy.userId = shopper.userId;
    buy.propId = 1025;
    ASSERT_TRUE(send(*shopper.peer, protocol::kCmdBuyProp, buy));
    EXPECT_EQ(nextCommand(*shopper.peer), protocol::kCmdPropRefused);
    ASSERT_TRUE(send(*shopper.peer, protocol::kCmdChangeNickname,
                     protocol::NicknameChange{shopper.userId, "Steadfast"}));
    EXPECT_EQ(nextCommand(*shopper.peer), protocol::kCmdNicknameRefused);
    protocol::CurrencyChangeRequest reward;
    reward.gameId = protocol::kDefaultGameId;
    reward.userId = shopper.userId;
    reward.reason = protocol::CurrencyChangeRequest::kVideoReward;
    ASSERT_TRUE(send(*shopper.peer, protocol::kCmdCurrencyChange, reward));
    EXPECT_EQ(nextCommand(*shopper.peer), protocol::kCmdCurrencyChangeRefused);
    ASSERT_TRUE(send(*shopper.peer, protocol::kCmdFriendAdd,
                     protocol::FriendPairRequest{shopper.userId, t.a.userId}));
    EXPECT_EQ(nextCommand(*shopper.peer), protocol::kCmdFriendAddRefused);
    // What only reads the store is still answered.
    ASSERT_TRUE(send(*shopper.peer, protocol::kCmdGetRecords, protocol::UserIdBody{shopper.userId}));
    EXPECT_EQ(nextCommand(*shopper.peer), protocol::kCmdRecords);

    // The game in memory goes on; its end cannot be recorded, and says so
    // with no change of points and no new amounts.
    ASSERT_TRUE(t.moveSeen(t.black(), 7, 7));
    ASSERT_TRUE(t.moveSeen(t.white(), 8, 8));
    // A player whose connection dropped logs in again (an account that
    // exists needs no write) and is back in the game.
    TablePlayer& returning = t.white();
    returning.reconnect();
    ASSERT_TRUE(returning.loggedIn());
    auto state = returning.next<protocol::user_state>(protocol::kCmdUserState);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->state, protocol::user_state::kPlaying);
    ASSERT_TRUE(send(*returning.peer, protocol::kCmdReturnToTable,
                     protocol::ReturnRequest{returning.userId, protocol::kDefaultGameId}));
    ASSERT_TRUE(returning.waitFor(protocol::kCmdCallMove).has_value());
    ASSERT_TRUE(t.moveSeen(t.black(), 7, 8));
    ASSERT_TRUE(send(*t.black().peer, protocol::kCmdLeaveTable,
                     protocol::RoomAndUserRequest{101, t.black().userId}));
    auto over = t.white().waitBody<GameOverStruct>(protocol::kCmdGameOver, 5000ms);
    ASSERT_TRUE(over.has_value());
    EXPECT_EQ(over->reason, GameOverStruct::kLeft);
    EXPECT_EQ(over->change[0], 0);
    EXPECT_EQ(over->change[1], 0);
    EXPECT_FALSE(t.white().waitFor(protocol::kCmdCurrencyPush, 800ms).has_value());

    // Once the store can be written again, everything works as before.
    lock.release();
    TestPeer later(server.port());
    EXPECT_TRUE(logIn(later, "store-fault-newcomer").has_value());
    ASSERT_TRUE(send(*shopper.peer, protocol::kCmdBuyProp, buy));
    EXPECT_TRUE(shopper.waitFor(protocol::kCmdPropBought).has_value());
    EXPECT_GE(server.logCountSoon("the store failed", 1), 1u);
    EXPECT_TRUE(server.up());
    EXPECT_TRUE(bystander.unharmed()) << bystander.report();
}

}  // namespace
}  // namespace server::test
