// fivara-bot: a headless player (or a swarm of them) against fivara-server.
#include <iostream>
#include <string>
#include <vector>

#include "BotOptions.h"
#include "Swarm.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for before parsing, so it wins even when other options are wrong, and it goes
    // to standard output with code 0.
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << bot::botUsage();
            return 0;
        }
    }
    bot::BotOptions options;
    std::string error;
    // Bad options end with 2 before any bot starts; after a run, the code comes from the bots'
    // results.
    if (!bot::parseBotOptions(args, options, error)) {
        std::cerr << "fivara-bot: " << error << '\n' << bot::botUsage();
        return 2;
    }
    const auto results = bot::runSwarm(options);
    const int code = bot::exitCode(results);
    (code == 0 ? std::cout : std::cerr) << "fivara-bot: " << bot::summarize(results) << std::endl;
    return code;
}
