#pragma once
// The bot's end-to-end tests: a real fivara-server on loopback, bots run in
// this process (runSwarm on a thread of its own) or as the fivara-bot binary.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "BotOptions.h"
#include "BotResult.h"
#include "ServerProcess.h"

namespace bot::test {

// Options for bots that talk to `server`'s game port directly.
BotOptions directTo(uint16_t gamePort, int swarm = 1, int games = 1);

// Runs the swarm on its own thread (directTo's options stop it after 90 s
// at the latest); finishedWithin says whether it was done within `limit`.
std::future<std::vector<BotResult>> startSwarm(const BotOptions& options);
bool finishedWithin(std::future<std::vector<BotResult>>& running, std::chrono::seconds limit);

struct BinaryRun {
    int exitCode = -1;
    std::string output;  // standard output and error
};
BinaryRun runBotBinary(const std::string& args);

}  // namespace bot::test
