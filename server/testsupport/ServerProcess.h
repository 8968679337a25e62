#pragma once
// A real fivara-server for end-to-end tests: started on free loopback ports
// in a scratch data directory, and killed when the object goes, whatever the
// test did.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildLaunch.h"

namespace looptest {

class ServerProcess {
  public:
    explicit ServerProcess(std::vector<std::string> extra = {}, std::string bind = "127.0.0.1")
        : bind_(std::move(bind)), extra_(std::move(extra)) {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() /
               ("fivara-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        launch();
    }
    ~ServerProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // SIGKILL, as a crash would end it: nothing of the server's own runs.
    void killHard() {
        if (pid_ <= 0 || exited_) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        exited_ = true;
    }
    // A new process on the same data directory (after killHard or an exit),
    // with a log of its own so port() reads the new one's ports.
    void restart() {
        killHard();
        ++starts_;
        exited_ = false;
        launch();
    }
    // The same with other flags (the earlier ones all replaced).
    void restart(std::vector<std::string> extra) {
        extra_ = std::move(extra);
        restart();
    }
    // A new process on the same data directory and on the gateway and game
    // ports of the running one, so that a client finds it where it was.
    void restartOnTheSamePorts() {
        gatewayPort_ = std::to_string(port("gateway"));
        gamePort_ = std::to_string(port("game"));
        restart();
    }

    std::string log() const {
        return (dir_ / (starts_ == 0 ? std::string("server.log")
                                     : "server-" + std::to_string(starts_) + ".log"))
            .string();
    }
    std::string logText() const {
        std::ifstream in(log());
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

  private:
    void launch() {
        std::vector<std::string> args = {FIVARA_SERVER_BINARY,
                                         "--data-dir",
                                         dir_.string(),
                                         "--log",
                                         log(),
                                         "--bind",
                                         bind_,
                                         "--gateway-port",
                                         gatewayPort_,
                                         "--game-port",
                                         gamePort_,
                                         "--ranking-port",
                                         "0",
                                         "--http-port",
                                         "0"};
        args.insert(args.end(), extra_.begin(), extra_.end());
        pid_ = launchTiedToTest(std::move(args));
    }

  public:
    // The port a service ("gateway", "game", "ranking", "http") bound, once
    // the server says it is ready; 0 when it did not come up.
    uint16_t port(const std::string& service) const {
        const std::regex line(service + " listening on " +
                              std::regex_replace(bind_, std::regex("\\."), "\\.") + ":(\\d+)");
        for (int i = 0; i < 500; ++i) {
            const std::string text = logText();
            std::smatch m;
            if (text.find("ready") != std::string::npos && std::regex_search(text, m, line))
                return static_cast<uint16_t>(std::stoi(m[1]));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }

    // The exit status, or -1 when the process is still running at the time-out.
    int waitExit(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return -1;
    }

    pid_t pid() const { return pid_; }
    // The scratch data directory, with the store (fivara-server.db) in it.
    const std::filesystem::path& dataDir() const { return dir_; }

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::string bind_;
    std::vector<std::string> extra_;
    std::string gatewayPort_ = "0", gamePort_ = "0";  // "0": any free port
    int starts_ = 0;
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    bool exited_ = false;
};

}  // namespace looptest
