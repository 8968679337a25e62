// The subcommands of the strong levels: the pattern maps and the match
// between two levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "CliCommand.h"

namespace {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Standard input is an empty stream, so a command that reads it meets the end at once.
CliRun run(const std::vector<std::string>& words) {
    std::vector<std::string_view> views(words.begin(), words.end());
    std::istringstream in;
    std::ostringstream out, err;
    CliStreams io{in, out, err};
    const int status = runCli(views, io);
    return CliRun{status, out.str(), err.str()};
}

// The newline that ends the text adds no empty last element: "a\nb\n" gives two lines, which lets
// the tests compare exact line counts.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// Splits on any run of white space, so padding between columns does not change the result.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string w; in >> w;) result.push_back(w);
    return result;
}

TEST(PatternCli, MarksPrintsBothMapsBeforeTheyAreMixed) {
    std::string board(225, '0');
    // One Black stone in the centre, index 7 * 15 + 7 = 112; the neighbour checked below is index
    // 113.
    board[7 * 15 + 7] = '2';
    const CliRun r = run({"marks", board});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    // Two headings, each followed by its map on a single line. The sizes are asserted before any
    // indexing, as a short reply would otherwise be read past its end.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], "mark1");
    EXPECT_EQ(out[2], "mark2");
    const auto white = words(out[1]);
    const auto black = words(out[3]);
    ASSERT_EQ(white.size(), 225u);
    ASSERT_EQ(black.size(), 225u);
    // Unmixed: White has nothing anywhere; Black's neighbour (7, 8) rates 3,
    // the stone itself 0.
    for (const auto& w : white) EXPECT_EQ(w, "0");
    EXPECT_EQ(black[7 * 15 + 8], "3");
    EXPECT_EQ(black[7 * 15 + 7], "0");
}

TEST(PatternCli, MatchPlaysFromSeededOpeningsAndCounts) {
    const std::vector<std::string> args = {"match", "--black", "6", "--white",       "2", "--games",
                                           "3",     "--seed",  "9", "--fixed-random"};
    const CliRun first = run(args);
    ASSERT_EQ(first.status, 0) << first.err;
    // The same seed together with --fixed-random must repeat the whole match, move for move,
    // within one process.
    EXPECT_EQ(first.out, run(args).out);
    const auto out = lines(first.out);
    // One line for each of the three games, then the totals.
    ASSERT_EQ(out.size(), 4u);
    int counted[3] = {0, 0, 0};
    for (int g = 0; g < 3; ++g) {
        const auto w = words(out[g]);
        // Keeps w.size() - 3 below from wrapping round, since the size is unsigned.
        ASSERT_GE(w.size(), 8u) << out[g];
        EXPECT_EQ(w[0], "game");
        EXPECT_EQ(w[1], std::to_string(g + 1));
        EXPECT_EQ(w[2], "opening");
        EXPECT_EQ(w[3], "7,7");  // the first stone of a match
        const std::string result = w[w.size() - 3];
        // Anything other than black or white is counted as a draw here; the check on the next line
        // catches a word that is none of the three.
        counted[result == "black" ? 0 : result == "white" ? 1 : 2]++;
        EXPECT_TRUE(result == "black" || result == "white" || result == "draw") << out[g];
    }
    // The totals must agree with the game lines: one Black win and two White wins need "black 1
    // white 2 draws 0".
    EXPECT_EQ(out[3], "black " + std::to_string(counted[0]) + " white " +
                          std::to_string(counted[1]) + " draws " + std::to_string(counted[2]));
}

TEST(PatternCli, MalformedArgumentsAreRefused) {
    // Covers a missing or short board, a level above the highest, a missing side, zero games, an
    // option without its value and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"marks"},
        {"marks", "123"},
        {"match", "--black", "4", "--white", "8", "--games", "1"},
        {"match", "--black", "4", "--games", "1"},
        {"match", "--black", "4", "--white", "5", "--games", "0"},
        {"match", "--black", "4", "--white", "5", "--games", "1", "--seed"},
        {"match", "--black", "4", "--white", "5", "--games", "1", "--colour", "2"},
    };
    for (const auto& w : bad) {
        const CliRun r = run(w);
        EXPECT_EQ(r.status, 2) << w.size();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
