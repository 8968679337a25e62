#pragma once
// The real game binary, headless, in a child process of its own, steered
// through the script driver on its standard input (`--script -`): the test
// writes commands and reads the answers. The process is killed when the
// object goes, whatever the test did.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace looptest {

class GameProcess {
  public:
    // Starts the game on `dataDir` (made if missing); its diagnostics go to
    // game.err there.
    GameProcess(std::filesystem::path dataDir, std::vector<std::string> extra = {})
        : dir_(std::move(dataDir)) {
        std::filesystem::create_directories(dir_);
        // A game that died must not take the test with it on the next write.
        ::signal(SIGPIPE, SIG_IGN);
        // Close-on-exec, so no other child keeps this game's input open.
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        std::vector<std::string> args = {FIVARA_BINARY, "--headless", "--data-dir", dir_.string(),
                                         "--script", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        const std::string err = errorFile();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (e >= 0) ::dup2(e, 2);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toGame_ = in[1];
        fromGame_ = out[0];
    }
    ~GameProcess() {
        closeInput();
        if (fromGame_ >= 0) ::close(fromGame_);
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Script lines, each ending in a newline.
    bool send(const std::string& lines) {
        size_t done = 0;
        while (toGame_ >= 0 && done < lines.size()) {
            const ssize_t n = ::write(toGame_, lines.data() + done, lines.size() - done);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return toGame_ >= 0;
    }

    // The next answer line that starts with `prefix`, others skipped; none
    // when the game stopped or the time ran out first.
    std::optional<std::string> expect(const std::string& prefix, std::chrono::seconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            while (true) {
                const auto end = buffer_.find('\n');
                if (end == std::string::npos) break;
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                transcript_ += line + "\n";
                if (line.compare(0, prefix.size(), prefix) == 0) return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || fromGame_ < 0) return std::nullopt;
            pollfd p{fromGame_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::read(fromGame_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    // Sends the commands, then the answer that starts with `prefix`.
    std::optional<std::string> ask(const std::string& lines, const std::string& prefix,
                                   std::chrono::seconds timeout) {
        if (!send(lines)) return std::nullopt;
        return expect(prefix, timeout);
    }

    // The end of the script: the exit status, or -1 when the game is still
    // running at the time-out.
    int finish(std::chrono::seconds timeout) {
        closeInput();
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

    // What the game said on standard error and answered so far, for failures.
    std::string story() const {
        std::ifstream in(errorFile());
        std::stringstream all;
        all << "--- answers:\n" << transcript_ << "--- stderr:\n" << in.rdbuf();
        return all.str();
    }

    const std::filesystem::path& dataDir() const { return dir_; }

  private:
    std::string errorFile() const { return (dir_ / "game.err").string(); }
    void closeInput() {
        if (toGame_ >= 0) ::close(toGame_);
        toGame_ = -1;
    }

    std::filesystem::path dir_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int toGame_ = -1;
    int fromGame_ = -1;
    std::string buffer_;
    std::string transcript_;
};

// A data directory for a game that plays online: pointed at the gateway on
// `gatewayPort`, with the settings of a player past the first-start guide.
inline void writeOnlineHome(const std::filesystem::path& dir, uint16_t gatewayPort) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "fivara.conf")
        << "ranking_host = none\ngateway_port = " << gatewayPort << "\n";
    std::ofstream(dir / "settings.json")
        << R"({"format": "fivara-settings", "version": 1, "values": {)"
        << R"("firststart": {"type": "bool", "value": true},)"
        << R"("fivara_type": {"type": "int", "value": 1}}})";
}

}  // namespace looptest
