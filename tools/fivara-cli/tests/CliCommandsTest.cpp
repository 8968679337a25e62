/*
 * Runs the command-line tool inside the test process: each test hands runCli a list of words and
 * string streams, then judges the returned status and the text left on each stream. Boards are
 * passed as one string of cell digits, either drawn as a diagram and converted or built directly
 * from a repeated digit. The table of good calls demands exact output and a silent error stream.
 * The table of refused calls demands status 2 and nothing on standard output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "board/BoardString.h"

namespace {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// The views point into the strings of words, so those must stay alive until runCli has returned;
// the streams are read only after that.
CliRun runWords(const std::vector<std::string>& words, const std::string& input = "") {
    std::vector<std::string_view> views(words.begin(), words.end());
    std::istringstream in(input);
    std::ostringstream out, err;
    CliStreams io{in, out, err};
    const int status = runCli(views, io);
    return CliRun{status, out.str(), err.str()};
}

std::string boardOf(const char* diagram) {
    unsigned char board[kBoardSize][kBoardSize];
    EXPECT_TRUE(parseBoardDiagram(diagram, board));
    return boardToString(board);
}

// Black's open threes across and down through (7, 7), which is empty; a
// White four on row 2; White's five on row 12.
const std::string kBoard = boardOf(R"(
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . O O O O . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . X . . . . . . .
    . . . . . . . X . . . . . . .
    . . . . . X X . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . O O O O O . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .)");
// One digit per cell, 15 * 15 = 225 of them; '0' is an empty cell.
const std::string kEmpty(225, '0');

struct CliCase {
    std::vector<std::string> words;
    int status;
    std::string out;  // exact standard output
};

TEST(Cli, SubcommandsAnswerAsDocumented) {
    // Cells are numbered y * 15 + x: the five on row 12 starts at 12 * 15 + 5 = 185, and "run 111
    // 97" names (6, 7) and (7, 6). The counts go across, down and along the two diagonals; with
    // --skip at the empty (7, 7) the cell itself is not counted, hence 2 2 0 0. A board without an
    // empty cell is no error: move answers "none" with status 0.
    const CliCase cases[] = {
        {{"measure", kBoard, "6", "7", "2"},
         0,
         "count 2 1 1 2\nopen 2 2 2 2\nend 0 0 0 1\nrun 111 97\n"},
        {{"measure", kBoard, "7", "7", "2", "--skip"},
         0,
         "count 2 2 0 0\nopen 2 2 2 2\nend 0 0 0 0\nrun\n"},
        {{"handcut", kBoard, "7", "7"}, 0, "forbidden\n"},
        {{"handcut", kBoard, "8", "8"}, 0, "allowed\n"},
        {{"iswin", kBoard, "7", "12"}, 0, "five 185 186 187 188 189\n"},
        {{"iswin", kBoard, "2", "2"}, 0, "none\n"},
        {{"score", kEmpty}, 0, "0\n"},
        {{"move", kBoard, "--level", "2", "--player", "0"}, 0, "1 2\n"},
        {{"move", kBoard, "--level", "1", "--player", "1", "--last", "6,7,2"}, 0, "4 7\n"},
        {{"move", kEmpty, "--level", "1", "--player", "0"}, 0, "0 0\n"},
        {{"move", kEmpty, "--level", "1", "--player", "1", "--fixed-random"}, 0, "1 7\n"},
        {{"move", std::string(225, '2'), "--level", "3", "--player", "0"}, 0, "none\n"},
    };
    for (const CliCase& c : cases) {
        const CliRun r = runWords(c.words);
        EXPECT_EQ(r.status, c.status) << c.words[0] << ' ' << r.err;
        EXPECT_EQ(r.out, c.out) << c.words[0] << ' ' << c.words.back();
        EXPECT_EQ(r.err, "");
    }
}

TEST(Cli, ScorePrintsAllDigits) {
    // The score of this board is not pinned: the test asks for a finished line that differs from
    // the 0 an empty board gets.
    const CliRun r = runWords({"score", kBoard});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_NE(r.out, "0\n");
}

TEST(Cli, MalformedArgumentsGiveOneErrorLineAndStatusTwo) {
    // The numbers sit just past a limit where there is one: column 15 on a board of 0 to 14, level
    // 8 where 7 is the highest, a board string one digit short. Others are well formed but make no
    // sense on this board, such as handcut on the occupied (7, 5) or iswin on the empty (0, 0).
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"nosuch"},
        {"measure", kBoard, "7", "7"},
        {"measure", kBoard.substr(1), "7", "7", "2"},
        {"measure", kBoard, "15", "7", "2"},
        {"measure", kBoard, "7", "7", "3"},
        {"measure", kBoard, "7", "7", "2", "--jump"},
        {"handcut", kBoard, "7", "5"},
        {"handcut", kBoard, "-1", "5"},
        {"iswin", kBoard, "0", "0"},
        {"score"},
        {"move", kBoard, "--level", "2"},
        {"move", kBoard, "--level", "8", "--player", "0"},
        {"move", kBoard, "--level", "2", "--player", "2"},
        {"move", kBoard, "--level", "2", "--player", "0", "--last", "7,7"},
        {"move", kBoard, "--level", "2", "--player", "0", "--last", "7,7,9"},
        {"brain", "--level", "x"},
        {"bench", "/nonexistent/positions.txt"},
    };
    for (const auto& words : bad) {
        const CliRun r = runWords(words);
        EXPECT_EQ(r.status, 2) << (words.empty() ? "" : words[0]);
        EXPECT_EQ(r.out, "");
        // A call without any words is held to the status and the silent output, but not to a
        // single line of error.
        if (!words.empty()) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

TEST(Cli, LevelsWithoutAnEngineSaySo) {
    // A null lookup means that this build has no move command, which leaves nothing to test.
    if (findCliCommand("move") == nullptr) GTEST_SKIP();
    for (int level = 1; level <= 7; ++level) {
        const CliRun r =
            runWords({"move", kBoard, "--level", std::to_string(level), "--player", "0"});
        // Status 2 is accepted here only with the "not built" text, so a level refused for another
        // reason still fails the test.
        if (r.status == 2) {
            EXPECT_NE(r.err.find("not built"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.status, 0);
        }
    }
}

TEST(Cli, BenchSignatureIsStable) {
    // Both runs share one process, so state carried over from the first, or a timing in the
    // output, would make the texts differ.
    const CliRun first = runWords({"bench", "--levels", "1,2"});
    const CliRun second = runWords({"bench", "--levels", "1,2"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(first.out.find("signature "), std::string::npos);
}

}  // namespace
