#pragma once
// A program run by a test (fivara-bot as the other player at a table, the
// game itself): started with the given options and its output in a file,
// killed (SIGKILL) on demand or when the object goes, whatever the test did.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace screentest {

class ChildProcess {
  public:
    ChildProcess(const std::string& binary, std::vector<std::string> args, std::string logFile)
        : log_(std::move(logFile)) {
        args.insert(args.begin(), binary);
        pid_ = ::fork();
        if (pid_ == 0) {
            std::FILE* out = std::fopen(log_.c_str(), "a");
            if (out) {
                ::dup2(::fileno(out), STDOUT_FILENO);
                ::dup2(::fileno(out), STDERR_FILENO);
            }
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~ChildProcess() { kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // As a crash would: no goodbye to the server.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Waits up to `limit` for the program to end by itself; its exit status, or
    // -1 when it still runs (or was killed).
    int waitExit(std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    std::string logText() const {
        std::ifstream in(log_);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    bool said(const std::string& words) const { return logText().find(words) != std::string::npos; }

  private:
    std::string log_;
    pid_t pid_ = -1;
};

}  // namespace screentest
