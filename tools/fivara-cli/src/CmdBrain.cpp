// brain [--level N]: a Gomocup protocol player (see GomocupBrain.h).
#include <string>

#include "CliCommand.h"
#include "CliParse.h"
#include "GomocupBrain.h"
#include "ai/Think.h"

namespace {

// The strongest level built in.
int defaultLevel() {
    // Searches downwards and stops before the minimum level, which is returned without an
    // availability check as the last resort.
    for (int level = kMaxAILevel; level > kMinAILevel; --level) {
        if (isLevelAvailable(level)) return level;
    }
    return kMinAILevel;
}

int runBrain(const CliArgs& args, CliStreams& io) {
    int level = defaultLevel();
    // Only an empty argument list or exactly these two words are accepted; anything else gets the
    // usage error.
    if (args.size() == 2 && args[0] == "--level") {
        if (!parseCliInt(args[1], kMinAILevel, kMaxAILevel, level))
            return cliError(io, "brain", "--level must be 1 to 7");
        // A number in range can still name a level this build lacks, hence the separate message.
        if (!isLevelAvailable(level))
            return cliError(
                io, "brain",
                "level " + std::to_string(level) + " is not built into this program yet");
    } else if (!args.empty()) {
        return cliError(io, "brain", "usage: brain [--level N]");
    }
    GomocupBrain brain(level);
    brain.run(io.in, io.out);
    return 0;
}

}  // namespace

FIVARA_CLI_COMMAND(brain, "brain [--level N]", runBrain);
