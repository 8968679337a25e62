// Drives the fivara-cli binary as a Gomocup brain through a pipe.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BrainProcess.h"

namespace {

using Cell = std::pair<int, int>;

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
    std::vector<std::string> options;
    if (levelThree) options = {"--level", "3"};
    const BrainRun run = runBrainProcess(script, options);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string>& lines = run.lines;
    ASSERT_EQ(lines.size(), 12u) << "one answer for every command that expects one";
    EXPECT_EQ(lines[0].rfind("name=\"", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "OK");
    EXPECT_EQ(lines[2], "7,7") << "the first stone on an empty board goes to the centre";

    // Moves of the first game: 7,7 (brain), 8,8, then the brain, 6,6, the
    // brain, take-back of 6,6, 6,5, the brain.
    std::set<Cell> taken = {{7, 7}, {8, 8}};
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

// One expected answer line.
struct Answer {
    enum class Kind { OneOf, Prefix, MoveOff };
    Kind kind;
    std::vector<std::string> texts;  // OneOf: the accepted lines; Prefix: the start
    std::vector<Cell> taken;         // MoveOff: cells a legal move avoids
};

Answer is(std::string text) {
    return {Answer::Kind::OneOf, {std::move(text)}, {}};
}
Answer oneOf(std::vector<std::string> texts) {
    return {Answer::Kind::OneOf, std::move(texts), {}};
}
Answer startsWith(std::string text) {
    return {Answer::Kind::Prefix, {std::move(text)}, {}};
}
Answer moveOff(std::vector<Cell> taken) {
    return {Answer::Kind::MoveOff, {}, std::move(taken)};
}

std::string describe(const Answer& a) {
    std::string d = a.kind == Answer::Kind::MoveOff  ? "a move off the stones"
                    : a.kind == Answer::Kind::Prefix ? "a line starting"
                                                     : "one of";
    for (const std::string& t : a.texts) d += " \"" + t + "\"";
    return d;
}

bool matches(const Answer& a, const std::string& line) {
    switch (a.kind) {
        case Answer::Kind::OneOf:
            for (const std::string& t : a.texts) {
                if (line == t) return true;
            }
            return false;
        case Answer::Kind::Prefix:
            return line.rfind(a.texts[0], 0) == 0;
        case Answer::Kind::MoveOff: {
            int x = -1, y = -1;
            if (!parseMove(line, x, y) || x < 0 || x > 14 || y < 0 || y > 14) return false;
            for (const Cell& c : a.taken) {
                if (c == Cell{x, y}) return false;
            }
            return true;
        }
    }
    return false;
}

// What a manager writes and what the brain must answer, one line a command
// (a block from BOARD or SWAP2BOARD to DONE is one command).
struct Exchange {
    const char* name;
    std::string script;
    std::vector<Answer> answers;
    bool keepInputOpen = false;  // the brain must stop by itself
};

void PrintTo(const Exchange& e, std::ostream* os) {
    *os << e.name;
}

// No answer is longer than this, whatever the brain was sent.
constexpr size_t kLongestAnswer = 200;

const std::string kHugeLine(20 * 1024 * 1024, 'x');

// White (the brain) across row 7 with a field-3 stone in the middle, Black's
// open three down column 10; in the order played.
const std::string kFieldThreeInTheMiddle =
    "10,2,2\n5,7,1\n10,3,2\n6,7,1\n10,4,2\n7,7,3\n13,13,2\n8,7,1\n0,0,2\n";

// Black's two twos through the empty (7, 7), which is a double three there;
// White's stones in the corners. In the order played, as renju asks.
const std::string kBlackDoubleThree =
    "5,7,1\n1,1,2\n6,7,1\n1,13,2\n7,5,1\n13,1,2\n7,6,1\n13,13,2\n";
const std::vector<Cell> kDoubleThreeStones = {{5, 7},  {1, 1}, {6, 7},   {1, 13}, {7, 5},
                                              {13, 1}, {7, 6}, {13, 13}, {7, 7}};

std::vector<Exchange> exchanges() {
    const std::string name = "name=\"";
    return {
        // A field 3 is a stone: the open end of the opponent's four is taken.
        {"FieldThreeIsAStone",
         "START 15\nBOARD\n4,7,1\n5,7,2\n6,7,2\n7,7,2\n8,7,2\n9,7,3\nDONE\n",
         {is("OK"), moveOff({{4, 7}, {5, 7}, {6, 7}, {7, 7}, {8, 7}, {9, 7}})}},
        // Under renju the order tells whose it is: 7,7 is the brain's sixth
        // move of nine, so the brain (White) completes its four rather than
        // block the opponent's open three, as it does when 7,7 is not its own.
        {"FieldThreeHasItsOwnerUnderRenju",
         "INFO rule 6\nSTART 15\nBOARD\n" + kFieldThreeInTheMiddle + "DONE\n",
         {is("OK"), oneOf({"4,7", "9,7"})}},
        {"FieldThreeIsTheOpponentsInOtherGames",
         "INFO rule 2\nSTART 15\nBOARD\n" + kFieldThreeInTheMiddle + "DONE\n",
         {is("OK"), oneOf({"10,1", "10,5"})}},

        {"FreestyleBlackTakesTheDoubleThree",
         "START 15\nBOARD\n" + kBlackDoubleThree + "DONE\n",
         {is("OK"), is("7,7")}},
        {"RenjuBlackNeverTakesAForbiddenCell",
         "INFO rule 4\nSTART 15\nBOARD\n" + kBlackDoubleThree + "DONE\n",
         {is("OK"), moveOff(kDoubleThreeStones)}},
        {"RenjuWhiteMayTakeADoubleThree",
         "INFO rule 4\nSTART 15\nBOARD\n0,14,2\n" + kBlackDoubleThree + "DONE\n",
         {is("OK"), is("7,7")}},
        // A rule the brain cannot play is reported at the next move, once.
        {"ExactFiveIsRefusedAtTheNextBegin",
         "START 15\nINFO rule 1\nBEGIN\nBEGIN\n",
         {is("OK"), startsWith("ERROR"), is("7,7")}},
        {"CaroIsRefusedAtTheNextTurn",
         "INFO rule 8\nSTART 15\nTURN 7,7\nTURN 9,9\n",
         {is("OK"), startsWith("ERROR"), moveOff({{7, 7}, {9, 9}})}},
        {"ARefusedBoardGetsOneError",
         "INFO rule 9\nSTART 15\nBOARD\n7,7,2\nDONE\nABOUT\n",
         {is("OK"), startsWith("ERROR"), startsWith(name)}},
        {"APlayableRuleWithdrawsTheRefusal",
         "INFO rule 1\nINFO rule 6\nSTART 15\nBEGIN\n",
         {is("OK"), is("7,7")}},

        // A block gets one answer.
        {"SwapTwoBoardAskingForStones",
         "START 15\nSWAP2BOARD\nDONE\nABOUT\n",
         {is("OK"), startsWith("UNKNOWN"), startsWith(name)}},
        {"SwapTwoBoardWithThreeStones",
         "START 15\nSWAP2BOARD\n7,7\n8,7\n9,9\nDONE\nABOUT\n",
         {is("OK"), startsWith("UNKNOWN"), startsWith(name)}},
        {"SwapTwoBoardWithFiveStones",
         "START 15\nSWAP2BOARD\n7,7\n8,7\n9,9\n8,8\n8,6\nDONE\nABOUT\n",
         {is("OK"), startsWith("UNKNOWN"), startsWith(name)}},
        {"BoardBeforeStart",
         "BOARD\n7,7,1\n8,8,2\nDONE\nSTART 15\n",
         {startsWith("ERROR"), is("OK")}},

        // END stops the brain at once, inside a block too.
        {"EndInsideABoard", "START 15\nBOARD\n7,7,1\nEND\nDONE\nABOUT\n", {is("OK")}},
        {"EndInsideABoardWithInputOpen", "START 15\nBOARD\n7,7,1\nEND\n", {is("OK")}, true},
        {"EndInsideASwapTwoBoardWithInputOpen",
         "START 15\nSWAP2BOARD\n7,7\nEND\n",
         {is("OK")},
         true},

        // Over-long lines are refused, and nothing long is echoed.
        {"HugeLine", kHugeLine + "\nABOUT\n", {startsWith("ERROR"), startsWith(name)}},
        {"HugeLineWithoutEnd", "START 15\n" + kHugeLine, {is("OK"), startsWith("ERROR")}},
        {"HugeLineInsideABoard",
         "START 15\nBOARD\n7,7,1\n" + kHugeLine + "\nDONE\nBOARD\n7,7,2\nDONE\n",
         {is("OK"), startsWith("ERROR"), moveOff({{7, 7}})}},
        {"LongUnknownCommand",
         "START 15\n" + std::string(3000, 'Q') + "\nABOUT\n",
         {is("OK"), startsWith("UNKNOWN"), startsWith(name)}},
    };
}

class BrainExchange : public testing::TestWithParam<Exchange> {};

TEST_P(BrainExchange, AnswersAsTheProtocolAsks) {
    const Exchange& e = GetParam();
    const BrainRun run = runBrainProcess(e.script, {"--level", "3"}, e.keepInputOpen);
    EXPECT_TRUE(run.exited) << "the brain did not stop by itself";
    EXPECT_EQ(run.status, 0);
    for (const std::string& line : run.lines) {
        EXPECT_LE(line.size(), kLongestAnswer) << line.substr(0, 60) << "...";
    }
    ASSERT_EQ(run.lines.size(), e.answers.size())
        << "one answer for every command that expects one";
    for (size_t i = 0; i < e.answers.size(); ++i) {
        EXPECT_TRUE(matches(e.answers[i], run.lines[i]))
            << "answer " << i << ": \"" << run.lines[i].substr(0, 60) << "\", expected "
            << describe(e.answers[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Protocol, BrainExchange, testing::ValuesIn(exchanges()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
