/*
 * Runs the command-line binary as a child process and returns its output as lines with its exit
 * status. One poll loop both feeds the script and drains the answers, so neither process stalls on
 * a full pipe. It ends at end of file on the child's output or at the deadline; only then is the
 * child reaped, after a kill if its output is still open. If a pipe or the spawn fails, the result
 * keeps its defaults, with exited false.
 */
#include "BrainProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

extern char** environ;

namespace {

// Long enough for a sanitizer build on a busy machine; only a brain that
// never ends waits this long.
constexpr auto kDeadline = std::chrono::seconds(60);

// "a\r\nb" gives "a" and "b": an unfinished last line counts, while a final newline adds no empty
// item.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

BrainRun runBrainProcess(const std::string& script, const std::vector<std::string>& options,
                         bool keepInputOpen) {
    // A brain that ends early closes its input; writing on must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    BrainRun run;
    int toBrain[2];
    int fromBrain[2];
    if (pipe(toBrain) != 0) return run;
    if (pipe(fromBrain) != 0) {
        close(toBrain[0]);
        close(toBrain[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toBrain[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromBrain[1], STDOUT_FILENO);
    // Runs after the dup2 actions. A child that kept toBrain[1] would hold its own input open and
    // never see its end.
    for (int fd : {toBrain[0], toBrain[1], fromBrain[0], fromBrain[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<std::string> words = {FIVARA_CLI_PATH, "brain"};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // These pointers lead into `words`, which must not change until the spawn is done.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, FIVARA_CLI_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toBrain[0]);
    // While the parent held this write end, read could never report end of file.
    close(fromBrain[1]);
    if (spawned != 0) {
        close(toBrain[1]);
        close(fromBrain[0]);
        return run;
    }
    int input = toBrain[1];
    // poll promises only some room; a blocking write of a huge script could wait while the answers
    // go unread.
    fcntl(input, F_SETFL, O_NONBLOCK);
    size_t written = 0;
    std::string output;
    bool outputOpen = true;
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (outputOpen && std::chrono::steady_clock::now() < deadline) {
        if (input >= 0 && written == script.size() && !keepInputOpen) {
            close(input);
            input = -1;
        }
        pollfd fds[2] = {{fromBrain[0], POLLIN, 0}, {input, POLLOUT, 0}};
        // Once all is written the input is left out, or its constant readiness would make poll
        // return at once and the loop spin.
        const nfds_t count = input >= 0 && written < script.size() ? 2 : 1;
        // The 100 ms limit brings the loop back to the deadline check even when the child is
        // silent.
        if (poll(fds, count, 100) < 0) continue;
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t n = write(input, script.data() + written, script.size() - written);
            if (n > 0) {
                written += static_cast<size_t>(n);
            } else if (n < 0 && errno != EAGAIN) {
                written = script.size();  // the brain has stopped reading
            }
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char buffer[65536];
            const ssize_t n = read(fromBrain[0], buffer, sizeof(buffer));
            if (n > 0) {
                output.append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                outputOpen = false;
            }
        }
    }
    if (input >= 0) close(input);
    close(fromBrain[0]);
    int status = 0;
    if (outputOpen) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    } else if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.exited = true;
        run.status = WEXITSTATUS(status);
    }
    run.lines = splitLines(output);
    return run;
}
