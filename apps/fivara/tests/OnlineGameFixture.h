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
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "fivara.conf")
            << "ranking_host = none\ngateway_port = " << gatewayPort << "\n";
        std::ofstream(dir / "settings.json")
            << R"({"format": "fivara-settings", "version": 1, "values": {)"
            << R"("firststart": {"type": "bool", "value": true},)"
            << R"("fivara_type": {"type": "int", "value": 1}}})";
        extra.insert(extra.begin(), {"--locale", "zh_CN"});
        games.push_back(std::make_unique<GameProcess>(dir, extra));
        return *games.back();
    }

    std::filesystem::path root;
    std::vector<std::unique_ptr<GameProcess>> games;
};

}  // namespace looptest
