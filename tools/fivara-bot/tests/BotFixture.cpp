/*
 * Helpers that build bot options, run a swarm in this process, or run the binary through a shell
 * and collect its output and exit code. A test passes directTo's options to startSwarm, then asks
 * finishedWithin before it takes the results from the future.
 */
#include "BotFixture.h"

#include <sys/wait.h>

#include <cstdio>

#include "Swarm.h"

namespace bot::test {

BotOptions directTo(uint16_t gamePort, int swarm, int games) {
    BotOptions o;
    std::string error;
    const std::vector<std::string> args = {"--server", "127.0.0.1:" + std::to_string(gamePort),
                                           "--swarm",  std::to_string(swarm),
                                           "--games",  std::to_string(games),
                                           "--quiet"};
    EXPECT_TRUE(parseBotOptions(args, o, error)) << error;
    // A bot that hangs fails the test instead of holding it.
    o.timeLimit = std::chrono::seconds(90);
    return o;
}

std::future<std::vector<BotResult>> startSwarm(const BotOptions& options) {
    // Captured by value, since the thread can outlive the caller's options.
    return std::async(std::launch::async, [options] { return runSwarm(options); });
}

bool finishedWithin(std::future<std::vector<BotResult>>& running, std::chrono::seconds limit) {
    return running.wait_for(limit) == std::future_status::ready;
}

BinaryRun runBotBinary(const std::string& args) {
    BinaryRun run;
    // popen reads standard output only, so standard error is merged into it.
    const std::string command = std::string(FIVARA_BOT_BINARY) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    // Anything but a normal exit gives -1, as does a pipe that did not open.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace bot::test
