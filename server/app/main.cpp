// fivara-server: the gateway, the game server, the ranking service and the
// lookup file endpoint in one process (see --help).
#include <cstdio>
#include <string>
#include <vector>

#include "app/Server.h"
#include "config/ServerConfig.h"
#include "core/Log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    server::ServerConfig config;
    std::string error;
    bool help = false;
    // A request for help also makes this return false, so `help` tells the two apart: usage on
    // stdout with exit 0, or the error on stderr with exit 2.
    if (!server::loadConfig(args, config, error, help)) {
        if (help) {
            std::fputs(server::configUsage(), stdout);
            return 0;
        }
        std::fprintf(stderr, "fivara-server: %s\n%s", error.c_str(), server::configUsage());
        return 2;
    }
    std::FILE* log = nullptr;
    if (!config.logFile.empty()) {
        log = std::fopen(config.logFile.c_str(), "a");
        if (!log) {
            std::fprintf(stderr, "fivara-server: cannot open the log %s\n", config.logFile.c_str());
            return 2;
        }
        // The sink and the quiet setting are in place before the server is built, so lines logged
        // while it starts already follow them.
        server::setLogSink(log);
    }
    server::setLogQuiet(config.quiet);
    server::Server server(config);
    // A failed start exits with 1, distinct from the 2 of a bad setting or log file.
    if (!server.start(error)) {
        server::logLine("fivara-server: %s", error.c_str());
        if (log) std::fclose(log);
        return 1;
    }
    server.handleSignals();
    server.run();
    if (log) std::fclose(log);
    return 0;
}
