// A friend table between two real game processes and a real fivara-server
// on loopback: one game creates the table from the lobby's panel, the other
// is started with a shared link (--intent) that carries the code and joins
// it; both say they are ready and play to a five without points; after
// "continue" both are ready again and the colours are swapped.
//
// With FIVARA_SHOT_DIR set, both tables are written there as pictures.
#include <gtest/gtest.h>

#ifdef FIVARA_SERVER_BINARY
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "GameProcess.h"
#include "ServerProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using looptest::GameProcess;
using looptest::ServerProcess;

namespace {

// The board's centre on the table screen and its spacing, in design units.
constexpr float kBoardCentreX = 360, kBoardCentreY = 620, kSpacing = 47.5f;

std::string tapPoint(int x, int y) {
    std::ostringstream s;
    s << "tap " << kBoardCentreX - (7 - x) * kSpacing << " " << kBoardCentreY - (7 - y) * kSpacing
      << "\n";
    return s.str();
}

std::string shot(const std::string& name) {
    const char* dir = std::getenv("FIVARA_SHOT_DIR");
    return dir ? "shot " + std::string(dir) + "/" + name + ".png\n" : "";
}

// The code of the first friend table the server's log names.
std::string codeInLog(const std::string& log) {
    static const std::regex created(R"(friend desk \d+ \(code (\d{6})\) created)");
    std::smatch m;
    return std::regex_search(log, m, created) ? m[1].str() : "";
}

class OnlineFriendTableGames : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("fivara-friend-games-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override {
        games.clear();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    GameProcess& startGame(const std::string& name, uint16_t gatewayPort,
                           std::vector<std::string> extra = {}) {
        const fs::path dir = root / name;
        fs::create_directories(dir);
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

    fs::path root;
    std::vector<std::unique_ptr<GameProcess>> games;
};

TEST_F(OnlineFriendTableGames, ALinkJoinsTheTableAndTheGamesSwapColours) {
    ServerProcess server({"--no-house-players"});
    const uint16_t gateway = server.port("gateway");
    ASSERT_NE(gateway, 0) << server.logText();

    GameProcess& host = startGame("host", gateway);
    ASSERT_TRUE(host.send("tap btn_fivara\nawait btn_online visible 20\ntap btn_online\n"
                          "await btn_friendRoom visible 30\ntap btn_friendRoom\n"
                          "await btn_create visible 10\ntap btn_create\n"
                          "await state online state idle 30\n"));
    ASSERT_TRUE(host.expect("online state idle", 60s)) << host.story() << server.logText();
    std::string code;
    for (int i = 0; i < 100 && code.empty(); ++i) {
        code = codeInLog(server.logText());
        if (code.empty()) std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(code.size(), 6u) << server.logText();

    // The link as the share text carries it; the game starts from it.
    GameProcess& guest =
        startGame("guest", gateway, {"--intent", "{username:'host',roomid:'" + code + "'}"});
    ASSERT_TRUE(guest.send("await state online state idle 60\n"));
    ASSERT_TRUE(guest.expect("online state idle", 90s)) << guest.story() << server.logText();

    // Both ready: the host opened the table and plays Black first.
    for (GameProcess* g : {&host, &guest})
        ASSERT_TRUE(g->send("await btn_prepare visible 20\ntap btn_prepare\n"
                            "await state online seat 30\n"));
    EXPECT_EQ(host.expect("online seat", 60s), "online seat 0 black") << host.story()
                                                                       << server.logText();
    EXPECT_EQ(guest.expect("online seat", 60s), "online seat 1 white") << guest.story();
    std::string blackPlan, whitePlan;
    for (int i = 0; i < 5; ++i) {
        blackPlan += "await state online state my-turn 30\n" + tapPoint(3 + i, 7) +
                     "await state online stones " + std::to_string(2 * i + 1) + " 5\n";
        if (i < 4)
            whitePlan += "await state online state my-turn 30\n" + tapPoint(3 + i, 8) +
                         "await state online stones " + std::to_string(2 * i + 2) + " 5\n";
    }
    const std::string result = "await state online result 30\n";
    ASSERT_TRUE(host.send(blackPlan + shot("friend-table-host") + result));
    ASSERT_TRUE(guest.send(whitePlan + shot("friend-table-guest") + result));
    // No points change here, and the result line names the five; Black won.
    for (GameProcess* g : {&host, &guest}) {
        const auto outcome = g->expect("online result ", 120s);
        ASSERT_TRUE(outcome) << g->story() << server.logText();
        EXPECT_EQ(outcome->substr(outcome->rfind(' ')), " 0") << *outcome;
    }
    for (GameProcess* g : {&host, &guest})
        EXPECT_EQ(g->ask("await state online result-line 5\n", "online result-line", 10s),
                  "online result-line 好友场，第5局，五子连珠")
            << g->story();
    EXPECT_NE(server.logText().find("game over, reason 0, winner seat 0, changes 0 / 0"),
              std::string::npos)
        << server.logText();

    // Continue on both: ready at once, and the colours change over.
    for (GameProcess* g : {&host, &guest})
        ASSERT_TRUE(g->send("await btn_continue visible 20\ntap btn_continue\n"
                            "await state online state my-turn|other-turn 60\n"
                            "await state online seat 1\n"));
    EXPECT_EQ(host.expect("online seat", 90s), "online seat 1 white") << host.story()
                                                                       << server.logText();
    EXPECT_EQ(guest.expect("online seat", 90s), "online seat 0 black") << guest.story();
    EXPECT_EQ(host.finish(30s), 0) << host.story();
    EXPECT_EQ(guest.finish(30s), 0) << guest.story();
}

}  // namespace
#endif
