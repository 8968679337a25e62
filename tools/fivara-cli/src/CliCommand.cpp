/*
 * Gathers the subcommands that register themselves during static initialisation and dispatches a
 * command line to one of them. Registration keeps the table in name order, so the usage text needs
 * no sort. runCli looks up the first word and passes the rest to that run function, whose status
 * it returns.
 */
#include "CliCommand.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace {

// The function-local static is built on first use, so registrations in different source files may
// run in any order before main.
std::vector<CliCommand>& registry() {
    static std::vector<CliCommand> commands;
    return commands;
}

}  // namespace

CliRegistration::CliRegistration(const CliCommand& command) {
    auto& commands = registry();
    const auto at =
        std::lower_bound(commands.begin(), commands.end(), command,
                         [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    commands.insert(at, command);
}

const std::vector<CliCommand>& cliCommands() {
    return registry();
}

const CliCommand* findCliCommand(std::string_view name) {
    for (const auto& command : registry()) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

int cliError(CliStreams& io, std::string_view command, std::string_view message) {
    io.err << "fivara-cli " << command << ": " << message << '\n';
    return 2;
}

int runCli(const CliArgs& words, CliStreams& io) {
    if (words.empty()) {
        io.err << "usage:";
        for (const auto& command : registry()) io.err << "\n  fivara-cli " << command.usage;
        io.err << '\n';
        return 2;
    }
    const CliCommand* command = findCliCommand(words.front());
    if (command == nullptr) {
        return cliError(io, words.front(), "unknown subcommand");
    }
    const CliArgs rest(words.begin() + 1, words.end());
    return command->run(rest, io);
}
