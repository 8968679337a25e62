// move BOARD --level N --player P [--last X,Y,C] [--fixed-random]: the think
// of a computer side for the side to move P (1 Black, 0 White).
#include <ostream>
#include <string>

#include "CliCommand.h"
#include "CliParse.h"
#include "ai/Random.h"
#include "ai/Think.h"
#include "board/BoardString.h"

namespace {

constexpr const char* kUsage = "move BOARD --level N --player P [--last X,Y,C] [--fixed-random]";

// Level 0 and player -1 lie outside the accepted ranges, so they mark options that were not given.
// last holds X, Y and the colour code.
struct MoveOptions {
    int level = 0;
    int player = -1;
    bool hasLast = false;
    int last[3] = {0, 0, 0};
    bool fixedRandom = false;
};

// Starts at 1 because args[0] is the board. Options may come in any order, and a repeated one
// overwrites the earlier value. Each failure sets problem before returning false. An option that
// lacks its value, such as a final --level, matches no branch and is reported as an unexpected
// argument.
bool parseMoveOptions(const CliArgs& args, MoveOptions& options, std::string& problem) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string_view word = args[i];
        const bool hasValue = i + 1 < args.size();
        if (word == "--fixed-random") {
            options.fixedRandom = true;
        } else if (word == "--level" && hasValue) {
            if (!parseCliInt(args[++i], kMinAILevel, kMaxAILevel, options.level)) {
                problem = "--level must be 1 to 7";
                return false;
            }
        } else if (word == "--player" && hasValue) {
            if (!parseCliInt(args[++i], 0, 1, options.player)) {
                problem = "--player must be 1 (Black) or 0 (White)";
                return false;
            }
        } else if (word == "--last" && hasValue) {
            int* v = options.last;
            // The list parser checks only the shape, so the ranges are tested here: "7,7,2"
            // passes, while "15,0,1" parses but is refused. The short-circuit keeps v from being
            // read after a failed parse.
            if (!parseCliIntList(args[++i], 3, v) || v[0] < 0 || v[0] >= kBoardSize || v[1] < 0 ||
                v[1] >= kBoardSize || v[2] < 0 || v[2] > 2) {
                problem = "--last must be X,Y,C with X and Y 0 to 14 and C 0 to 2";
                return false;
            }
            options.hasLast = true;
        } else {
            problem = "unexpected argument '" + std::string(word) + "'; usage: " + kUsage;
            return false;
        }
    }
    if (options.level == 0 || options.player < 0) {
        problem = std::string("--level and --player are required; usage: ") + kUsage;
        return false;
    }
    return true;
}

int runMove(const CliArgs& args, CliStreams& io) {
    // Must come before args[0] is read.
    if (args.empty()) return cliError(io, "move", std::string("usage: ") + kUsage);
    unsigned char board[kBoardSize][kBoardSize];
    if (!parseBoardString(args[0], board))
        return cliError(io, "move", "BOARD must be 225 digits 0, 1, 2");
    MoveOptions options;
    std::string problem;
    if (!parseMoveOptions(args, options, problem)) return cliError(io, "move", problem);
    if (!isLevelAvailable(options.level)) {
        return cliError(io, "move",
                        "level " + std::to_string(options.level) +
                            " is not built into this program yet (levels 1 to 3 are)");
    }
    // The player value serves only this fallback: player 0 gives colour 1 and player 1 gives
    // colour 0. With --last, the colour given there is passed on instead.
    if (!options.hasLast) {
        // No move on the stack: the centre, and the colour code 1 when White
        // is to move.
        options.last[0] = 7;
        options.last[1] = 7;
        options.last[2] = options.player == 0 ? 1 : 0;
    }
    // Set before the think so that the choice covers this move.
    setRandomFixed(options.fixedRandom);
    const ThinkResult result =
        runThink(options.level, options.last[0], options.last[1], options.last[2], board);
    // Finding no move is a valid answer, so it prints "none" and still returns status 0.
    if (!result.bContinue) {
        io.out << "none\n";
    } else {
        io.out << result.column << ' ' << result.row << '\n';
    }
    return 0;
}

}  // namespace

FIVARA_CLI_COMMAND(move, kUsage, runMove);
