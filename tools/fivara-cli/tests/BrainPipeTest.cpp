// Drives the fivara-cli binary as a Gomocup brain through a pipe.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> runBrain(const std::string& script, const std::string& options) {
    char path[] = "/tmp/fivara-brain-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    close(fd);
    const std::string command = std::string(FIVARA_CLI_PATH) + " brain " + options + " > " + path;
    FILE* pipe = popen(command.c_str(), "w");
    EXPECT_NE(pipe, nullptr);
    fputs(script.c_str(), pipe);
    EXPECT_EQ(pclose(pipe), 0);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::remove(path);
    return lines;
}

bool parseMove(const std::string& answer, int& x, int& y) {
    char comma = 0;
    std::istringstream in(answer);
    return static_cast<bool>(in >> x >> comma >> y) && comma == ',' && in.peek() == EOF;
}

// The default level is the strongest one built in; level 3 is fixed here so
// that its answers can be checked as well.
class BrainPipe : public testing::TestWithParam<const char*> {};

TEST_P(BrainPipe, AnswersEveryCommandWithLegalMoves) {
    const bool levelThree = std::string(GetParam()) == "--level 3";
    const std::string script =
        "ABOUT\n"
        "START 15\n"
        "INFO timeout_turn 5000\n"
        "INFO rule 0\n"
        "BEGIN\n"
        "TURN 8,8\n"
        "TURN 6,6\n"
        "TAKEBACK 6,6\n"
        "TURN 6,5\n"
        "RESTART\n"
        "BOARD\n"
        "7,7,2\n"
        "8,7,1\n"
        "6,7,2\n"
        "5,7,2\n"
        "DONE\n"
        "TURN 3,3\n"
        "START 19\n"
        "PLAYNOW\n"
        "END\n";
    const std::vector<std::string> lines = runBrain(script, GetParam());
    ASSERT_EQ(lines.size(), 12u) << "one answer for every command that expects one";
    EXPECT_EQ(lines[0].rfind("name=\"", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "OK");
    EXPECT_EQ(lines[2], "7,7") << "the first stone on an empty board goes to the centre";

    // Moves of the first game: 7,7 (brain), 8,8, then the brain, 6,6, the
    // brain, take-back of 6,6, 6,5, the brain.
    std::set<std::pair<int, int>> taken = {{7, 7}, {8, 8}};
    const auto expectLegal = [&](const std::string& answer) {
        int x = -1, y = -1;
        ASSERT_TRUE(parseMove(answer, x, y)) << answer;
        EXPECT_TRUE(x >= 0 && x < 15 && y >= 0 && y < 15) << answer;
        EXPECT_TRUE(taken.insert({x, y}).second) << answer << " is taken";
    };
    expectLegal(lines[3]);
    taken.insert({6, 6});
    expectLegal(lines[4]);
    EXPECT_EQ(lines[5], "OK");
    taken.erase({6, 6});
    taken.insert({6, 5});
    expectLegal(lines[6]);
    EXPECT_EQ(lines[7], "OK");

    // The BOARD game: the opponent has three across, blocked on the right by
    // the brain; level 3 blocks the other end.
    taken = {{7, 7}, {8, 7}, {6, 7}, {5, 7}};
    expectLegal(lines[8]);
    if (levelThree) {
        EXPECT_EQ(lines[8], "4,7");
    }
    taken.insert({3, 3});
    expectLegal(lines[9]);
    EXPECT_EQ(lines[10].rfind("ERROR", 0), 0u) << lines[10];
    EXPECT_EQ(lines[11].rfind("UNKNOWN", 0), 0u) << lines[11];
}

INSTANTIATE_TEST_SUITE_P(Levels, BrainPipe, testing::Values("", "--level 3"), [](const auto& info) {
    return std::string(info.index == 0 ? "Default" : "LevelThree");
});

}  // namespace
