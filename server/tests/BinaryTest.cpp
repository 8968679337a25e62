// The fivara-server binary itself: it reports the ports it bound in its log,
// stops cleanly on SIGTERM, and stops by itself after its idle time.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>

#include "TestPeer.h"
#include "protocol/Gateway.h"

namespace server::test {
namespace {

// A child fivara-server; killed in the destructor if it is still running.
class ServerProcess {
  public:
    ServerProcess(const std::string& dataDir, std::vector<std::string> extra)
        : log_(dataDir + "/server.log") {
        std::vector<std::string> args = {FIVARA_SERVER_BINARY,
                                         "--data-dir",
                                         dataDir,
                                         "--log",
                                         log_,
                                         "--gateway-port",
                                         "0",
                                         "--game-port",
                                         "0",
                                         "--ranking-port",
                                         "0",
                                         "--http-port",
                                         "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~ServerProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    std::string log() const {
        std::ifstream in(log_);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // The port a service reported, once the server says it is ready.
    uint16_t port(const std::string& service, std::chrono::milliseconds timeout = 10s) const {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        std::regex line(service + " listening on 127\\.0\\.0\\.1:(\\d+)");
        while (std::chrono::steady_clock::now() < deadline) {
            std::string text = log();
            std::smatch m;
            if (text.find("ready") != std::string::npos && std::regex_search(text, m, line))
                return static_cast<uint16_t>(std::stoi(m[1]));
            std::this_thread::sleep_for(20ms);
        }
        return 0;
    }

    // The exit status, or -1 when the process is still running at the time-out.
    int waitExit(std::chrono::milliseconds timeout) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

    pid_t pid() const { return pid_; }

  private:
    std::string log_;
    pid_t pid_ = -1;
    bool exited_ = false;
};

TEST(BinaryTest, SigtermClosesConnectionsAndExitsCleanly) {
    TempDir dir;
    ServerProcess server(dir.path(), {});
    uint16_t game = server.port("game");
    ASSERT_NE(game, 0) << server.log();
    TestPeer peer(game);
    ASSERT_TRUE(peer.sendPayload(headed(protocol::kCmdHeartbeat)));
    ASSERT_TRUE(peer.readPayload());

    ::kill(server.pid(), SIGTERM);
    EXPECT_EQ(server.waitExit(5s), 0);
    EXPECT_TRUE(peer.closedWithin(1000ms));
    std::string log = server.log();
    EXPECT_NE(log.find("closed: shutdown"), std::string::npos) << log;
    EXPECT_NE(log.find("fivara-server stopped"), std::string::npos) << log;
}

TEST(BinaryTest, StopsByItselfAfterTheIdleTime) {
    TempDir dir;
    ServerProcess server(dir.path(), {"--idle-exit", "0.03"});  // 1.8 s
    ASSERT_NE(server.port("gateway"), 0) << server.log();
    {
        // An open connection keeps it running past the idle time.
        TestPeer peer(server.port("game"));
        std::this_thread::sleep_for(2500ms);
        EXPECT_EQ(server.waitExit(0ms), -1);
    }
    EXPECT_EQ(server.waitExit(8s), 0) << server.log();
}

TEST(BinaryTest, SwitchedOffServicesDoNotListen) {
    TempDir dir;
    ServerProcess server(dir.path(), {"--no-ranking", "--http", "off"});
    ASSERT_NE(server.port("game"), 0) << server.log();
    std::string log = server.log();
    EXPECT_EQ(log.find("ranking listening"), std::string::npos);
    EXPECT_EQ(log.find("http listening"), std::string::npos);
    ::kill(server.pid(), SIGINT);
    EXPECT_EQ(server.waitExit(5s), 0);
}

TEST(BinaryTest, BadFlagExitsWithUsage) {
    TempDir dir;
    ServerProcess server(dir.path(), {"--no-such-flag", "1"});
    EXPECT_EQ(server.waitExit(5s), 2);
}

}  // namespace
}  // namespace server::test
