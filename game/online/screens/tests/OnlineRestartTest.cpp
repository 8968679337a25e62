// The desktop game itself, headless with a script, killed (SIGKILL) in a
// running game and started again on the same data within the server's
// grace time: it comes back to the same seat and position. A fivara-bot
// process plays the other side.
#include <gtest/gtest.h>

#if defined(FIVARA_SERVER_BINARY) && defined(FIVARA_BOT_BINARY) && defined(FIVARA_GAME_BINARY)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "ServerProcess.h"

using screentest::ChildProcess;

namespace {

namespace fs = std::filesystem;

// Where the script taps, in design coordinates: the first room of the
// lobby and the table's start button (their places in the layouts).
constexpr const char* kIntoTheFirstGame =
    "await dl_primary visible 20\n"
    "tap 360 920\n"
    "await btn_start visible 20\n"
    "tap 360 620\n"
    "await state online state over 600\n";
constexpr const char* kBackToTheTable =
    "await FivaraOnlinePlayLayer visible 20\n"
    "await state online state my-turn 20\n"
    "dump\n"
    "settle\n";

class OnlineRestart : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("fivara-restart-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        game.reset();
        bot.reset();
        fs::remove_all(dir);
    }
    // The game as a player starts it from a link: the intent takes it from
    // the start screen through the hub into the lobby.
    void startGame(const std::string& script, const std::string& log) {
        std::ofstream(dir / "data" / "fivara.conf")
            << "ranking_host = none\ngateway_port = " << server.port("gateway") << "\n";
        std::ofstream(dir / (log + ".script")) << script;
        std::vector<std::string> args = {
            "--headless", "--data-dir", (dir / "data").string(),           "--intent",
            "restart",    "--script",   (dir / (log + ".script")).string()};
        if (const char* res = std::getenv("FIVARA_RES_DIR")) {
            args.push_back("--res-dir");
            args.push_back(res);
        }
        game.reset();
        game = std::make_unique<ChildProcess>(FIVARA_GAME_BINARY, args, (dir / log).string());
    }
    bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return done();
    }
    std::string log() const {
        return "server:\n" + server.logText() + "\nbot:\n" + bot->logText() + "\ngame:\n" +
               (game ? game->logText() : "");
    }

    looptest::ServerProcess server{{"--no-house-players"}};
    fs::path dir;
    std::unique_ptr<ChildProcess> game;
    std::unique_ptr<ChildProcess> bot;
};

TEST_F(OnlineRestart, AGameKilledMidGameAndStartedAgainSitsAtTheSamePlace) {
    ASSERT_NE(server.port("gateway"), 0) << server.logText();
    startGame(kIntoTheFirstGame, "first.log");
    bot = std::make_unique<ChildProcess>(
        FIVARA_BOT_BINARY,
        std::vector<std::string>{"--gateway", "127.0.0.1:" + std::to_string(server.port("gateway")),
                                 "--room", "101", "--level", "1", "--games", "1", "--move-delay",
                                 "100"},
        (dir / "bot.log").string());
    ASSERT_TRUE(waitUntil([&] { return bot->said("paired at desk"); }, std::chrono::seconds(60)))
        << log();
    std::smatch seat;
    const std::string botLog = bot->logText();
    ASSERT_TRUE(std::regex_search(botLog, seat, std::regex("paired at desk \\d+, seat (\\d)")));
    const int botSeat = std::stoi(seat[1]);
    // Black moves first: when that is the bot, its stone is down before the kill.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    game->kill();
    ASSERT_TRUE(waitUntil([&] { return bot->said("the other player's connection dropped"); },
                          std::chrono::seconds(10)))
        << log();

    startGame(kBackToTheTable, "second.log");
    ASSERT_EQ(game->waitExit(std::chrono::seconds(90)), 0) << log();
    const std::string out = game->logText();
    EXPECT_NE(out.find("scene FivaraOnlinePlayScene"), std::string::npos) << out;
    EXPECT_NE(out.find("online state my-turn"), std::string::npos) << out;  // the user to move
    EXPECT_NE(out.find("online seat " + std::to_string(1 - botSeat)), std::string::npos) << out;
    std::smatch board;
    ASSERT_TRUE(std::regex_search(out, board, std::regex("online board ([012]{225})"))) << out;
    const std::string cells = board[1];
    const auto stones = std::count_if(cells.begin(), cells.end(), [](char c) { return c != '0'; });
    EXPECT_EQ(stones, botSeat == 0 ? 1 : 0) << cells;
    EXPECT_TRUE(bot->said("the other player is back")) << log();
}

}  // namespace
#endif
