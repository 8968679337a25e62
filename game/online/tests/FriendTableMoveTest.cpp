// A join by code whose table is on another game server. The table is real:
// a fivara-server (A) holds it and its gateway answers where it is. The
// server the game is on when it joins (B) is scripted: until this build runs
// several servers from one registry, nothing real answers a join with
// "on another server" (0xB11C result 3), so B is a small peer that accepts
// any login and answers every join so; it can also play the gateway.
#include <poll.h>

#include <atomic>
#include <mutex>

#include "OnlineFixture.h"
#include "RawPeer.h"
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
    int logins() const { return logins_; }
    int joins() const { return joins_; }
    int gameConnections() const { return accepted_; }
    int gameConnectionsClosed() const { return closed_; }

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
                    if (!c.gateway) ++closed_;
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
                ++logins_;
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
    std::atomic<int> logins_{0}, joins_{0}, accepted_{0}, closed_{0};
    std::thread thread_;
};

class FriendTableMove : public OnlineTest {
  protected:
    void SetUp() override {
        OnlineTest::SetUp();
        storeLoginType(kLoginGuest);
        startServer({"--no-house-players"});
    }

    // The table at A, opened by a second player there; its code.
    std::string openTableAtA() {
        host_.emplace(RawPeer::connectTo(server->port("game")));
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

    // The game logged in at B, with A's friend-table room known.
    bool onB(HallLogic& hall, Recorder& r, const ElsewhereServer& b) {
        if (!SocketThread::getInstance()->openWithIP("127.0.0.1", b.gamePort())) return false;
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
    const std::string code = openTableAtA();
    ASSERT_FALSE(code.empty()) << server->logText();
    ElsewhereServer b(ElsewhereServer::Gateway::Silent);
    Recorder r;
    auto hall = makeHall(r);
    ASSERT_TRUE(onB(*hall, r, b));
    r.calls.clear();

    ASSERT_EQ(hall->requsetEnterFriendRoom(code), 1);
    ASSERT_TRUE(frameUntil([&] { return r.count("join") > 0; })) << server->logText();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"moving", "join ok 0"}));
    EXPECT_EQ(b.joins(), 1);
    EXPECT_EQ(sentCount(kCmdLogin), 2);
    EXPECT_EQ(sentCount(kCmdJoinFriendTable), 2);
    EXPECT_EQ(SocketThread::getInstance()->gameServerPort(), server->port("game"));
    EXPECT_EQ(SaveSelectGameModule::getInstance()->getFriendRoomInfo()->text, code);
    // A's account of this device sat down at the host's table, and B's
    // connection is gone.
    const uint32_t me = SaveUserInfoModule::getInstance()->getUserLogonResult()->userId;
    EXPECT_NE(me, 900u);
    std::optional<player_info> sat;
    ASSERT_TRUE(frameUntil([&] {
        if (!sat) sat = host_->takeBody<player_info>(kCmdUserSit);
        return sat.has_value();
    }));
    EXPECT_EQ(sat->userId, me);
    EXPECT_TRUE(frameUntil([&] { return b.gameConnectionsClosed() == 1; }));
}

TEST_F(FriendTableMove, WithoutATableServerToMoveToTheJoinEndsAsNoSuchTable) {
    const std::string code = openTableAtA();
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
        ASSERT_TRUE(onB(*hall, r, b));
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
