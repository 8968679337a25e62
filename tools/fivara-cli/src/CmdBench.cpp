// bench [POSITIONS] [--levels 1,2,3]: the answers of the computer levels on
// every position of the benchmark suite, folded into one hash per level and
// one signature, so that any change of play shows at once.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliParse.h"
#include "PositionSuite.h"
#include "ai/Random.h"
#include "ai/Think.h"

namespace {

// FNV-1a over the answers, in suite order.
struct Fnv {
    unsigned long long value = 1469598103934665603ull;
    // Feeds the four low bytes, lowest first, by shifting, so the hash does not depend on the byte
    // order of the machine. For example, -1 feeds 255 four times.
    void add(int v) {
        for (int i = 0; i < 4; ++i) {
            value ^= static_cast<unsigned char>(v >> (8 * i));
            value *= 1099511628211ull;
        }
    }
};

std::string hex(unsigned long long v) {
    // Sixteen hex digits and the terminating null.
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", v);
    return text;
}

// Replaces the caller's list, so the defaults go as soon as --levels is parsed. Order and
// duplicates are kept, and both affect the signature. One trailing comma is accepted, as in
// "1,2,", but an empty field such as "1,,2" fails, and so does an empty text.
bool parseLevels(std::string_view text, std::vector<int>& levels) {
    levels.clear();
    while (!text.empty()) {
        const size_t comma = text.find(',');
        int level = 0;
        if (!parseCliInt(text.substr(0, comma), kMinAILevel, kMaxAILevel, level)) return false;
        levels.push_back(level);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return !levels.empty();
}

int runBench(const CliArgs& args, CliStreams& io) {
    std::string path = FIVARA_POSITIONS_FILE;
    std::vector<int> levels;
    for (int level = kMinAILevel; level <= kMaxAILevel; ++level) {
        if (isLevelAvailable(level)) levels.push_back(level);
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--levels" && i + 1 < args.size()) {
            if (!parseLevels(args[++i], levels))
                return cliError(io, "bench", "--levels must list levels 1 to 7, as 1,2,3");
        } else if (i == 0 && args[i].substr(0, 2) != "--") {
            path = std::string(args[i]);
        } else {
            return cliError(io, "bench", "usage: bench [POSITIONS] [--levels 1,2,3]");
        }
    }
    // parseLevels checks only the range, so a level in range may still be absent from this build.
    // Checking the whole list first means no partial results are printed.
    for (int level : levels) {
        if (!isLevelAvailable(level))
            return cliError(io, "bench", "level " + std::to_string(level) + " is not built in");
    }
    int bad = 0;
    const std::vector<SuitePosition> suite = loadPositionSuite(path, &bad);
    if (suite.empty() || bad != 0)
        return cliError(io, "bench", "cannot read the positions in " + path);

    // Hashes can be compared between runs only when the engines' random choices repeat.
    setRandomFixed(true);
    Fnv signature;
    for (int level : levels) {
        Fnv answers;
        for (const SuitePosition& position : suite) {
            // The suite is reused for each level, so the think works on a copy.
            SuitePosition copy = position;
            const SuiteLastStone last = suiteLastStone(copy);
            const ThinkResult r = runThink(level, last.column, last.row, last.colour, copy.board);
            // A move becomes its flat cell index, so column 7, row 8 gives 113. No move gives -1,
            // which no cell can have.
            answers.add(r.bContinue ? r.column * kBoardSize + r.row : -1);
        }
        io.out << "level " << level << ' ' << hex(answers.value) << '\n';
        // add takes an int, so the 64-bit hash goes in as its low half and then its high half.
        signature.add(static_cast<int>(answers.value));
        signature.add(static_cast<int>(answers.value >> 32));
    }
    io.out << "positions " << suite.size() << "\nsignature " << hex(signature.value) << '\n';
    return 0;
}

}  // namespace

FIVARA_CLI_COMMAND(bench, "bench [POSITIONS] [--levels 1,2,3]", runBench);
