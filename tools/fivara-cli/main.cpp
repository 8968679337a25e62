// fivara-cli: see src/CliCommand.h for the subcommand table.
#include <iostream>

#include "CliCommand.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    CliArgs words(argv + 1, argv + argc);
    CliStreams io{std::cin, std::cout, std::cerr};
    const int status = runCli(words, io);
    std::cout.flush();
    return status;
}
