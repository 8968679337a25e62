#pragma once
// fivara-bot as the other player at a table: started with its options,
// killed when the object goes, whatever the test did.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace screentest {

class BotProcess {
  public:
    explicit BotProcess(std::vector<std::string> args) {
        args.insert(args.begin(), FIVARA_BOT_BINARY);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Its lines would only clutter the test's output.
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                ::dup2(quiet, STDOUT_FILENO);
                ::dup2(quiet, STDERR_FILENO);
            }
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~BotProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    BotProcess(const BotProcess&) = delete;
    BotProcess& operator=(const BotProcess&) = delete;

  private:
    pid_t pid_ = -1;
};

}  // namespace screentest
