#pragma once
// The subcommand table of fivara-cli. A subcommand is one source file in this
// folder that defines its run function and registers it:
//
//   int runScore(const CliArgs& args, CliStreams& io) { ... }
//   FIVARA_CLI_COMMAND(score, "score BOARD", runScore);
//
// Its run function returns the exit status: 0 done, 2 a malformed argument
// (after one line on io.err, see cliError).

#include <iosfwd>
#include <string_view>
#include <vector>

using CliArgs = std::vector<std::string_view>;  // the words after the subcommand name

struct CliStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

struct CliCommand {
    std::string_view name;
    std::string_view usage;  // the synopsis after "fivara-cli "
    int (*run)(const CliArgs& args, CliStreams& io);
};

// Every registered subcommand, sorted by name.
const std::vector<CliCommand>& cliCommands();
const CliCommand* findCliCommand(std::string_view name);

// Runs `words` (subcommand name first); unknown names and no name are
// malformed arguments.
int runCli(const CliArgs& words, CliStreams& io);

struct CliRegistration {
    explicit CliRegistration(const CliCommand& command);
};

#define FIVARA_CLI_COMMAND(id, usage, fn)                 \
    static const CliRegistration g_cliRegistration_##id { \
        CliCommand {                                      \
#id, usage, fn                                \
        }                                                 \
    }

// Writes "fivara-cli NAME: MESSAGE" on io.err and returns the exit status 2.
int cliError(CliStreams& io, std::string_view command, std::string_view message);
