// The shell's end while the game still works in the background: a script
// that ends during a connection attempt must not leave the attempt's worker
// thread running into the process's static destructors (which freed what it
// used). The gateway here takes the connection and stays silent, so the
// attempt is under way for as long as the test likes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A loopback listener that accepts and never answers.
class SilentGateway {
  public:
    SilentGateway() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&at), size) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            return;
        port_ = ntohs(at.sin_port);
    }
    ~SilentGateway() {
        hangUp();
        if (listener_ >= 0) ::close(listener_);
    }
    uint16_t port() const { return port_; }
    // True once a client connected within the time.
    bool accept(std::chrono::milliseconds timeout) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(timeout.count())) != 1) return false;
        peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        return peer_ >= 0;
    }
    // Closes the accepted connection: the client's wait for a reply ends.
    void hangUp() {
        if (peer_ >= 0) ::close(peer_);
        peer_ = -1;
    }

  private:
    int listener_ = -1;
    int peer_ = -1;
    uint16_t port_ = 0;
};

}  // namespace

TEST(ShellExit, AScriptThatEndsDuringAConnectWaitsForItsWorkerBeforeExiting) {
    SilentGateway gateway;
    ASSERT_NE(gateway.port(), 0);
    const fs::path dir = fs::temp_directory_path() / ("fivara-exit-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "fivara.conf")
        << "ranking_host = none\ngateway_port = " << gateway.port() << "\n";
    std::ofstream(dir / "settings.json")
        << R"({"format": "fivara-settings", "version": 1, "values": {)"
        << R"("firststart": {"type": "bool", "value": true},)"
        << R"("fivara_type": {"type": "int", "value": 1}}})";
    {
        looptest::GameProcess game(dir, {"--locale", "zh_CN"});
        ASSERT_TRUE(game.send("tap btn_fivara\nawait btn_online visible 20\ntap btn_online\n"));
        // The hall's connect is under way: it waits for the gateway's reply.
        ASSERT_TRUE(gateway.accept(60s)) << game.story();
        // The script ends; the worker still waits, and so does the shell.
        EXPECT_EQ(game.finish(1s), -1) << "the game left while its connect still ran\n"
                                       << game.story();
        // The gateway hangs up: the attempt fails, its worker ends, and the
        // game ends cleanly behind it.
        gateway.hangUp();
        EXPECT_EQ(game.finish(30s), 0) << game.story();
        const std::string story = game.story();
        EXPECT_EQ(story.find("Sanitizer"), std::string::npos) << story;
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
