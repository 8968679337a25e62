#pragma once
// What the tests of whole online games between real processes share: a data
// directory per game under a folder of the test's own, each game set up as a
// player would leave it (past the first-start guide, stones placed at the
// touch, the online settings pointing at the test's server), the board's
// points as script taps, and pictures into FIVARA_SHOT_DIR.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace looptest {

// The board image's centre on the table screen and the spacing of its
// points, in design coordinates.
constexpr float kBoardCentreX = 360, kBoardCentreY = 620, kSpacing = 47.5f;

// A script line tapping board point (x, y).
inline std::string tapPoint(int x, int y) {
    std::ostringstream s;
    s << "tap " << kBoardCentreX - (7 - x) * kSpacing << " " << kBoardCentreY - (7 - y) * kSpacing
      << "\n";
    return s.str();
}

// "shot FILE" into FIVARA_SHOT_DIR, or nothing.
inline std::string shot(const std::string& name) {
    const char* dir = std::getenv("FIVARA_SHOT_DIR");
    return dir ? "shot " + std::string(dir) + "/" + name + ".png\n" : "";
}

// The scripts of a game that Black wins on its fifth stone: each player, on
// its turns, waits for the turn, taps the next point of its row (Black along
// row 7, White along row 8 beside it) and waits until the board holds the
// stone. `afterBlacksFourth` goes into Black's script after its fourth move.
struct FivePlans {
    std::string black, white;
};
inline FivePlans blackWinsOnRowSeven(const std::string& afterBlacksFourth = "") {
    const auto turn = [](int x, int y, int stonesAfter) {
        return "await state online state my-turn 30\n" + tapPoint(x, y) +
               "await state online stones " + std::to_string(stonesAfter) + " 5\n";
    };
    FivePlans plans;
    for (int i = 0; i < 5; ++i) {
        plans.black += turn(3 + i, 7, 2 * i + 1);
        if (i < 4) plans.white += turn(3 + i, 8, 2 * i + 2);
        if (i == 3) plans.black += afterBlacksFourth;
    }
    return plans;
}

class OnlineGameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("fivara-" + std::string(test->test_suite_name()) + "-" +
                std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(root);
    }
    void TearDown() override {
        games.clear();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // A game on a data directory of its own (zh_CN, so the result lines read
    // as the tests expect); `extra` are more options of the game.
    GameProcess& startGame(const std::string& name, uint16_t gatewayPort,
                           std::vector<std::string> extra = {}) {
        const std::filesystem::path dir = root / name;
        writeOnlineHome(dir, gatewayPort);
        extra.insert(extra.begin(), {"--locale", "zh_CN"});
        games.push_back(std::make_unique<GameProcess>(dir, extra));
        return *games.back();
    }

    std::filesystem::path root;
    std::vector<std::unique_ptr<GameProcess>> games;
};

}  // namespace looptest
