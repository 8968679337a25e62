// A join by code whose table is on another game server. The move itself runs
// between two real fivara-server processes on one Redis and one store. The
// ways it ends as "no such table" need a server that answers "on another
// server" (0xB11C result 3) where no real one would (the gateway silent, the
// table's server unreachable, the same answer again after the move): there
// the server the game is on (B) is a small scripted peer that accepts any
// login and answers every join so, and can play the gateway; the table and
// the gateway's "none" stay those of a real lone server (A).
#include <poll.h>

#include <atomic>
#include <mutex>

#include "OnlineFixture.h"
#include "RawPeer.h"
#include "RedisProcess.h"
#include "lobby/LoginSettings.h"
#include "protocol/Commands.h"
#include "protocol/FriendTable.h"
#include "protocol/Gateway.h"
#include "protocol/Hall.h"
#include "protocol/Session.h"

using namespace onlinetest;
using namespace protocol;

namespace {

constexpr int32_t kFriendRoom = 104;

// Server B: a game port where every join is on another server, and a
// gateway port whose 0x1012 names B itself or a server that cannot be
// reached, or is never answered.
class ElsewhereServer {
  public:
    enum class Gateway { NamesItself, NamesUnreachable, Silent };

    explicit ElsewhereServer(Gateway gateway) : gateway_(gateway), thread_([this] { run(); }) {}
    ~ElsewhereServer() {
        stop_ = true;
        thread_.join();
    }
    uint16_t gamePort() const { return game_.port(); }
    uint16_t gatewayPort() const { return gatewayListener_.port(); }
    int joins() const { return joins_; }
    int gameConnections() const { return accepted_; }

  private:
    struct Conn {
        int fd;
        bool gateway;
        FrameReader reader{net::NetConfig().frameWord, 1u << 20};
    };

    void run() {
        std::vector<std::unique_ptr<Conn>> conns;
        while (!stop_) {
            std::vector<pollfd> fds{{game_.fd(), POLLIN, 0}, {gatewayListener_.fd(), POLLIN, 0}};
            for (auto& c : conns) fds.push_back({c->fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                const int fd = ::accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0) continue;
                conns.push_back(std::make_unique<Conn>(Conn{fd, i == 1}));
                if (i == 0) ++accepted_;
            }
            for (size_t i = 2; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
                Conn& c = *conns[i - 2];
                if (!serve(c)) {
                    ::close(c.fd);
                    c.fd = -1;
                }
            }
            std::erase_if(conns, [](const auto& c) { return c->fd < 0; });
        }
        for (auto& c : conns) ::close(c->fd);
    }

    // False once the other side has closed.
    bool serve(Conn& c) {
        uint8_t buffer[4096];
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        std::span<const uint8_t> rest(buffer, static_cast<size_t>(n));
        while (!rest.empty()) {
            if (c.reader.take(rest) != FrameReader::Event::Payload) continue;
            std::vector<uint8_t> payload = c.reader.payload();
            message_head head;
            std::span<const uint8_t> body;
            if (!splitPayload(payload, head, body)) continue;
            answer(c, head.command);
        }
        return true;
    }

    void answer(Conn& c, uint16_t command) {
        auto reply = [&](const std::vector<uint8_t>& payload) {
            looptest::writeAll(c.fd, encodeFrame(payload, net::NetConfig().frameWord));
        };
        if (c.gateway) {
            if (command != kCmdGatewayTable || gateway_ == Gateway::Silent) return;
            const uint16_t port =
                gateway_ == Gateway::NamesItself ? game_.port() : unreachable_.port();
            reply(makeMessage(kCmdGatewayTable, GatewayReply{{127, 0, 0, 1}, port}));
            return;
        }
        switch (command) {
            case kCmdLogin:
                reply(makeMessage(kCmdLoginAccepted, user_back{.userId = 900, .nickname = "b"}));
                break;
            case kCmdJoinFriendTable:
                ++joins_;
                reply(makeMessage(kCmdFriendTableNotJoined,
                                  FriendDeskRefused{FriendDeskRefused::kElsewhere}));
                break;
            case kCmdHeartbeat:
                reply(makePayload(kCmdHeartbeat, {}));
                break;
            default:
                break;
        }
    }

    Gateway gateway_;
    looptest::Listener game_;
    looptest::Listener gatewayListener_;
    looptest::Listener unreachable_{false};
    std::atomic<bool> stop_{false};
    std::atomic<int> joins_{0}, accepted_{0};
    std::thread thread_;
};

class FriendTableMove : public OnlineTest {
  protected:
    void SetUp() override {
        OnlineTest::SetUp();
        storeLoginType(kLoginGuest);
    }

    // A table opened by a second player on that game port; its code.
    std::string openTableAt(uint16_t gamePort) {
        host_.emplace(RawPeer::connectTo(gamePort));
        if (!host_->connected()) return "";
        LoginRequest login;
        login.gameId = 3;
        login.deviceId = "device-of-the-host";
        login.packageName = "org.fivara.game";
        host_->send(kCmdLogin, login);
        std::optional<user_back> back;
        frameUntil([&] {
            if (!back) back = host_->takeBody<user_back>(kCmdLoginAccepted);
            return back.has_value();
        });
        if (!back) return "";
        host_->send(kCmdCreateFriendTable, FriendTableCreate{3, back->userId, kFriendRoom});
        std::optional<_friend_desk_rsp> desk;
        std::optional<player_info> own;
        frameUntil([&] {
            if (!desk) desk = host_->takeBody<_friend_desk_rsp>(kCmdFriendTableCreated);
            if (!own) own = host_->takeBody<player_info>(kCmdUserSit);
            return desk && own;
        });
        return desk && own ? desk->text : "";
    }

    // The game logged in on that game port, with the friend-table room known.
    bool loggedInAt(HallLogic& hall, Recorder& r, uint16_t gamePort) {
        if (!SocketThread::getInstance()->openWithIP("127.0.0.1", gamePort)) return false;
        hall.requestLogin("", "", kLoginGuest);
        if (!frameUntil([&] { return r.count("login") > 0; }) || r.count("login ok") != 1)
            return false;
        room_info friends;
        friends.gameId = 3;
        friends.roomId = kFriendRoom;
        friends.roomType = room_info::kFriendRoomType;
        SaveRoomListModule::getInstance()->setRoomList(std::span(&friends, 1));
        return true;
    }
    void pointGatewayAt(uint16_t port) {
        net::NetConfig config = looptest::quickConfig();
        config.gatewayPort = port;
        net::setNetConfig(config);
    }

    std::optional<RawPeer> host_;
};

TEST_F(FriendTableMove, AJoinRefusedAsElsewhereMovesToTheTablesServerAndSitsThere) {
    looptest::RedisProcess redis;
    ASSERT_TRUE(redis.ready()) << "no redis-server";
    const std::string store = (dir / "store").string();
    std::filesystem::create_directories(store);
    auto flags = [&](const char* id) {
        std::vector<std::string> f = redis.serverFlags();
        for (const char* more : {"--data-dir", store.c_str(), "--server-id", id,
                                 "--no-house-players", "--store-busy-timeout", "20"})
            f.push_back(more);
        return f;
    };
    looptest::ServerProcess s1(flags("s1"));
    ASSERT_NE(s1.port("gateway"), 0) << s1.logText();  // one at a time: s1 sets the store up
    looptest::ServerProcess s2(flags("s2"));
    ASSERT_NE(s2.port("gateway"), 0) << s2.logText();
    pointGatewayAt(s2.port("gateway"));
    const std::string code = openTableAt(s1.port("game"));
    ASSERT_FALSE(code.empty()) << s1.logText();
    // s2 tells the table is elsewhere only once it knows s1 is live.
    ASSERT_TRUE(frameUntil([&] {
        return s2.logText().find("server 's1' is live") != std::string::npos;
    })) << s2.logText();

    Recorder r;
    auto hall = makeHall(r);
    ASSERT_TRUE(loggedInAt(*hall, r, s2.port("game")));
    const uint32_t me = SaveUserInfoModule::getInstance()->getUserLogonResult()->userId;
    r.calls.clear();
    sent.clear();
    ASSERT_EQ(hall->requsetEnterFriendRoom(code), 1);
    ASSERT_TRUE(frameUntil([&] { return r.count("join") > 0; })) << s1.logText() << s2.logText();
    // No login listener hears the login on s1: the lobby does not start over.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"moving", "join ok 0"}));
    EXPECT_EQ(sent, (std::vector<uint16_t>{kCmdJoinFriendTable, kCmdLogin, kCmdJoinFriendTable}));
    EXPECT_EQ(SocketThread::getInstance()->gameServerPort(), s1.port("game"));
    EXPECT_EQ(SaveSelectGameModule::getInstance()->getFriendRoomInfo()->text, code);
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getUserLogonResult()->userId, me);
    std::optional<player_info> sat;
    ASSERT_TRUE(frameUntil([&] {
        if (!sat) sat = host_->takeBody<player_info>(kCmdUserSit);
        return sat.has_value();
    }));
    EXPECT_EQ(sat->userId, me);
    EXPECT_EQ(sat->seat, 1);
}

TEST_F(FriendTableMove, WithoutATableServerToMoveToTheJoinEndsAsNoSuchTable) {
    startServer({"--no-house-players"});
    const std::string code = openTableAt(server->port("game"));
    ASSERT_FALSE(code.empty()) << server->logText();
    const uint16_t gatewayA = server->port("gateway");
    looptest::Listener nobody(false);
    struct Case {
        const char* what;
        ElsewhereServer::Gateway gateway;
        bool gatewayOfB;           // else the port below
        uint16_t port;
        std::string code;
        bool stays;                // the connection to B is kept
    } cases[] = {
        {"no server holds the code", ElsewhereServer::Gateway::Silent, false, gatewayA,
         code == "000000" ? "000001" : "000000", true},
        {"the gateway never answers", ElsewhereServer::Gateway::Silent, true, 0, code, true},
        {"no gateway", ElsewhereServer::Gateway::Silent, false, nobody.port(), code, true},
        {"the table's server cannot be reached", ElsewhereServer::Gateway::NamesUnreachable, true,
         0, code, true},
        {"elsewhere again, on the server moved to", ElsewhereServer::Gateway::NamesItself, true,
         0, code, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ElsewhereServer b(c.gateway);
        pointGatewayAt(c.gatewayOfB ? b.gatewayPort() : c.port);
        Recorder r;
        auto hall = makeHall(r);
        ASSERT_TRUE(loggedInAt(*hall, r, b.gamePort()));
        r.calls.clear();
        ASSERT_EQ(hall->requsetEnterFriendRoom(c.code), 1);
        ASSERT_TRUE(frameUntil([&] { return r.count("join") > 0; }));
        EXPECT_EQ(r.calls, (std::vector<std::string>{"moving", "join failed 2"}));
        // One move at most: a second refusal ends it.
        EXPECT_EQ(b.joins(), c.stays ? 1 : 2);
        EXPECT_EQ(b.gameConnections(), c.stays ? 1 : 2);
        EXPECT_EQ(SocketThread::getInstance()->gameServerPort(), b.gamePort());
        EXPECT_TRUE(SocketThread::getInstance()->isConnected());
        EXPECT_FALSE(hall->isMovingForJoin());
        SocketThread::getInstance()->shutdown();
    }
}

TEST_F(FriendTableMove, ElsewhereForAJoinNotSentIsNoSuchTable) {
    Recorder r;
    auto hall = makeHall(r);
    deliver(*hall, kCmdFriendTableNotJoined, FriendDeskRefused{FriendDeskRefused::kElsewhere});
    EXPECT_EQ(r.calls, (std::vector<std::string>{"join failed 2"}));
    EXPECT_EQ(sent.size(), 0u);
}

}  // namespace
