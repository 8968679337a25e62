// Every shipped puzzle played through the real match flow: opened from its
// collection, Black plays the solution's main line (the odd-numbered cells)
// with the forbidden-move rule on, the computer answers as White at level 7,
// and Black wins.
//
// The line is a run of fours, so each White reply is forced; should White
// answer elsewhere, the five Black then has is played instead.
#include <sstream>

#include "PuzzleTestSupport.h"
#include "engine/FileUtils.h"
#include "match/KillOkOrUndo.h"

using namespace screentest;

namespace {

struct ShippedPuzzle {
    int button;  // set-up button of its collection
    int record;  // its collection record
    int index;   // item index in the collection
};

std::vector<ShippedPuzzle> shippedPuzzles() {
    std::vector<ShippedPuzzle> all;
    const ShippedPuzzle collections[] = {
        {SetUpLayer::kPrimary, 2, 9}, {SetUpLayer::kMiddle, 3, 29}, {SetUpLayer::kHigh, 4, 58}};
    for (const ShippedPuzzle& c : collections) {
        for (int k = 0; k < c.index; ++k) all.push_back({c.button, c.record, k});
    }
    return all;
}

// The length of Black's line through (x, y) in one direction pair, with a
// black stone at (x, y).
int lineThrough(int x, int y, int dx, int dy) {
    int n = 1;
    for (int s : {1, -1}) {
        for (int i = 1;; ++i) {
            const int cx = x + s * dx * i, cy = y + s * dy * i;
            if (cx < 0 || cx >= kBoardSize || cy < 0 || cy >= kBoardSize) break;
            if (PlayUI::m_iPositionPiece[cx][cy] != kBlackCell) break;
            ++n;
        }
    }
    return n;
}
constexpr int kDirections[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

bool makesFive(int x, int y) {
    if (PlayUI::m_iPositionPiece[x][y] != kEmptyCell) return false;
    for (const auto& d : kDirections) {
        if (lineThrough(x, y, d[0], d[1]) == 5) return true;
    }
    return false;
}

// Whether a black stone at (x, y) leaves a cell where the next one makes five.
bool makesFour(int x, int y) {
    if (PlayUI::m_iPositionPiece[x][y] != kEmptyCell) return false;
    PlayUI::m_iPositionPiece[x][y] = kBlackCell;
    bool four = false;
    for (int cx = 0; cx < kBoardSize && !four; ++cx) {
        for (int cy = 0; cy < kBoardSize && !four; ++cy) four = makesFive(cx, cy);
    }
    PlayUI::m_iPositionPiece[x][y] = kEmptyCell;
    return four;
}

class ShippedPuzzleInPlay : public PuzzleScreenTest,
                            public ::testing::WithParamInterface<ShippedPuzzle> {
  protected:
    // Black's next move: a five when there is one, else the line's next cell
    // while it still makes a four (or five). False when neither exists.
    bool nextBlackMove(const std::vector<st_col_row_node>& line, size_t& next, int& x, int& y,
                       std::string& why) {
        for (x = 0; x < kBoardSize; ++x) {
            for (y = 0; y < kBoardSize; ++y) {
                if (makesFive(x, y)) return true;
            }
        }
        if (next >= line.size()) {
            why = "the main line ended without a five";
            return false;
        }
        x = line[next].col;
        y = line[next].row;
        next += 2;
        if (!makesFour(x, y) && !makesFive(x, y)) {
            why = "line cell (" + std::to_string(x) + ", " + std::to_string(y) +
                  ") no longer makes a four";
            return false;
        }
        return true;
    }
    // Frames until White has answered or the match is over.
    void waitForReply(int count) {
        for (double t = 0; t < 60 && stones() < count && !screen()->getGameOver(); t += 1.0 / 60) {
            engine::waitForWorkerThreads(10);
            frame();
        }
    }
};

TEST_P(ShippedPuzzleInPlay, BlackWinsByPlayingTheMainLineAgainstLevelSeven) {
    const ShippedPuzzle p = GetParam();
    launch();
    const char* folder = p.record == 2 ? "primary" : p.record == 3 ? "middle" : "high";
    const std::string file =
        "challenge/model/" + std::string(folder) + "/" + std::to_string(p.index + 1) + ".dat";
    if (!engine::FileUtils::getInstance()->isFileExist(file))
        GTEST_SKIP() << file << " is not shipped yet";

    ASSERT_NE(openCollection(p.button), nullptr);
    g_bHandCut = true;
    tapItem(collection(), p.index);
    ASSERT_NE(screen(), nullptr);
    ASSERT_EQ(screen()->getStrFile(), file);
    ASSERT_EQ(screen()->getWhiteRole()->getAILevel(), 7);
    const std::vector<st_col_row_node> line = screen()->getNumberedCells();
    ASSERT_GE(line.size(), 3u);

    size_t next = 0;
    std::ostringstream moves;
    for (int turn = 0; turn < 40 && !screen()->getGameOver(); ++turn) {
        ASSERT_EQ(screen()->getPlayer(), 1) << "Black to move; moves so far:" << moves.str();
        int x = 0, y = 0;
        std::string why;
        ASSERT_TRUE(nextBlackMove(line, next, x, y, why))
            << file << ": " << why << "; moves so far:" << moves.str();
        moves << " B(" << x << "," << y << ")";
        const int before = stones();
        tapCell(x, y);
        ASSERT_EQ(cell(x, y), kBlackCell)
            << file << ": Black's move (" << x << ", " << y << ") was refused";
        waitForReply(before + 2);
        if (!screen()->getGameOver()) {
            ASSERT_EQ(stones(), before + 2) << "White did not answer";
            const STC_REGRET& reply = screen()->getRegretStack().back();
            moves << " W(" << reply.col << "," << reply.row << ")";
        }
    }
    ASSERT_TRUE(screen()->getGameOver()) << file << ": no end after" << moves.str();
    wait(3);  // the winning line blinks, then the dialog after a five
    engine::Node* kill = screen()->getChildByTag(KillOkOrUndo::kDialogTag);
    ASSERT_NE(kill, nullptr) << file;
    tapTag(kill, KillOkOrUndo::kConfirm);
    EXPECT_EQ(screen()->getWin(), 1) << file << ":" << moves.str();
    EXPECT_EQ(status(p.record, p.index), 1) << "solved";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedPuzzleInPlay, ::testing::ValuesIn(shippedPuzzles()),
                         [](const ::testing::TestParamInfo<ShippedPuzzle>& info) {
                             const char* name = info.param.record == 2   ? "primary"
                                                : info.param.record == 3 ? "middle"
                                                                         : "high";
                             return std::string(name) + "_" + std::to_string(info.param.index + 1);
                         });

}  // namespace
