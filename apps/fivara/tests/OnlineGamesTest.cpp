// Whole online games between real processes: a fivara-server on free
// loopback ports and the real game binary, headless, steered through its
// script driver. Two games pair with each other and play to a five; a lone
// game plays the house player to the end. Both check the boards, the result
// screens and the points and records in the server's store.
//
// With FIVARA_SHOT_DIR set, the table and the result are written there as
// pictures to look at.
#include <gtest/gtest.h>

#ifdef FIVARA_SERVER_BINARY
#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "OnlineGameFixture.h"
#include "ServerProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using looptest::GameProcess;
using looptest::ServerProcess;
using looptest::shot;
using looptest::tapPoint;

namespace {

constexpr int kLines = 15;
// A record of game 3 in the server's store.
struct Record {
    int points = 0, wins = 0, losses = 0, escapes = 0, draws = 0;
    bool operator==(const Record&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Record& r) {
    return out << "{points " << r.points << ", wins " << r.wins << ", losses " << r.losses
               << ", escapes " << r.escapes << ", draws " << r.draws << "}";
}

// The records of game 3 by user id, read from the store as it stands.
std::map<int, Record> recordsIn(const fs::path& db) {
    std::map<int, Record> out;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return out;
    }
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(handle,
                           "SELECT user_id, points, wins, losses, escapes, draws FROM records "
                           "WHERE game_id = 3",
                           -1, &query, nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW) {
            out[sqlite3_column_int(query, 0)] = {
                sqlite3_column_int(query, 1), sqlite3_column_int(query, 2),
                sqlite3_column_int(query, 3), sqlite3_column_int(query, 4),
                sqlite3_column_int(query, 5)};
        }
    }
    sqlite3_finalize(query);
    sqlite3_close(handle);
    return out;
}

// The last word of an answer line ("online user 10001" -> "10001").
std::string lastWord(const std::optional<std::string>& line) {
    if (!line) return "";
    const auto space = line->rfind(' ');
    return space == std::string::npos ? *line : line->substr(space + 1);
}

class OnlineGames : public looptest::OnlineGameFixture {
  protected:
    // From the start screen through the hub's online button (a guest login)
    // into the first public room, then the start button.
    static constexpr const char* kToThePairing =
        "tap btn_fivara\n"
        "await btn_online visible 20\n"
        "tap btn_online\n"
        "await dl_primary visible 30\n"
        "tap dl_primary\n"
        "await state online state idle 30\n"
        "tap btn_start\n";
};

TEST_F(OnlineGames, TwoGamesPairThroughTheServerAndPlayToAFive) {
    ServerProcess server({"--no-house-players"});
    const uint16_t gateway = server.port("gateway");
    ASSERT_NE(gateway, 0) << server.logText();
    std::array<GameProcess*, 2> game{&startGame("one", gateway), &startGame("two", gateway)};

    // Both press start; the server pairs them and draws the seats.
    std::array<int, 2> seat{};
    for (GameProcess* g : game)
        ASSERT_TRUE(g->send(std::string(kToThePairing) + "await state online seat 60\n"));
    for (int i = 0; i < 2; ++i) {
        const auto line = game[i]->expect("online seat", 90s);
        ASSERT_TRUE(line) << game[i]->story() << server.logText();
        seat[i] = std::stoi(line->substr(std::string("online seat ").size()));
    }
    ASSERT_NE(seat[0], seat[1]);
    GameProcess& black = *game[seat[0] == 0 ? 0 : 1];
    GameProcess& white = *game[seat[0] == 0 ? 1 : 0];

    // Each plays its plan on its turns: Black along row 7, White along row 8
    // beside it, so Black's fifth stone makes five.
    auto [blackPlan, whitePlan] = looptest::blackWinsOnRowSeven(shot("table-black"));
    whitePlan += shot("table-white");
    const std::string result =
        "await state online result 30\nawait state online result-line 1\n"
        "await state online board 1\nawait state online user 1\n";
    ASSERT_TRUE(black.send(blackPlan + result + "await state online points 10 10\n" +
                           shot("result-black")));
    ASSERT_TRUE(white.send(whitePlan + result + "await state online points -5 10\n" +
                           shot("result-white")));

    std::string expectedBoard(kLines * kLines, '0');
    for (int i = 0; i < 5; ++i) expectedBoard[(3 + i) * kLines + 7] = '1';
    for (int i = 0; i < 4; ++i) expectedBoard[(3 + i) * kLines + 8] = '2';
    std::array<std::string, 2> resultLine;
    std::array<int, 2> user{};
    for (GameProcess* g : {&black, &white}) {
        const bool won = g == &black;
        const int side = won ? 0 : 1;
        const auto outcome = g->expect("online result ", 120s);
        ASSERT_TRUE(outcome) << g->story() << server.logText();
        EXPECT_EQ(*outcome, won ? "online result win +10" : "online result lose -5");
        const auto line = g->expect("online result-line", 5s);
        ASSERT_TRUE(line) << g->story();
        resultLine[side] = *line;
        EXPECT_EQ(g->expect("online board", 5s), "online board " + expectedBoard) << g->story();
        user[side] = std::atoi(lastWord(g->expect("online user", 5s)).c_str());
        EXPECT_EQ(g->expect("online points", 15s), won ? "online points 10" : "online points -5")
            << g->story();
    }
    // Five stones of Black's make the fifth round; both say so alike.
    EXPECT_EQ(resultLine[0], "online result-line 新手场，第5局，五子连珠");
    EXPECT_EQ(resultLine[0], resultLine[1]);

    EXPECT_EQ(black.finish(30s), 0) << black.story();
    EXPECT_EQ(white.finish(30s), 0) << white.story();

    // Room 101: +10 for the win, -5 for the loss, one game each on record.
    const auto records = recordsIn(server.dataDir() / "fivara-server.db");
    ASSERT_NE(user[0], user[1]);
    ASSERT_TRUE(records.count(user[0]) && records.count(user[1])) << server.logText();
    EXPECT_EQ(records.at(user[0]), (Record{10, 1, 0, 0, 0}));
    EXPECT_EQ(records.at(user[1]), (Record{-5, 0, 1, 0, 0}));
}

// A free point near the centre, in a fixed order; the board string is
// column by column (x * 15 + y).
std::pair<int, int> freePoint(const std::string& board) {
    for (int r = 0; r < 8; ++r)
        for (int x = 7 - r; x <= 7 + r; ++x)
            for (int y = 7 - r; y <= 7 + r; ++y)
                if (board[x * kLines + y] == '0') return {x, y};
    return {-1, -1};
}

TEST_F(OnlineGames, ALoneGamePlaysTheHousePlayerToTheEnd) {
    ServerProcess server({"--house-wait-seconds", "0.3"});
    const uint16_t gateway = server.port("gateway");
    ASSERT_NE(gateway, 0) << server.logText();
    GameProcess& game = startGame("alone", gateway);
    const auto seated =
        game.ask(std::string(kToThePairing) + "await state online seat 60\n", "online seat", 90s);
    ASSERT_TRUE(seated) << game.story() << server.logText();

    const std::string boardPrefix = "online board ";
    int moves = 0;
    for (; moves < kLines * kLines; ++moves) {
        const auto turn =
            game.ask("await state online state my-turn|over 60\n", "online state", 90s);
        ASSERT_TRUE(turn) << game.story() << server.logText();
        if (*turn == "online state over") break;
        const auto board = game.ask("await state online board 1\n", boardPrefix, 10s);
        ASSERT_TRUE(board) << game.story();
        const auto [x, y] = freePoint(board->substr(boardPrefix.size()));
        ASSERT_GE(x, 0);
        // The stone goes down at the touch and the house player is to move.
        const auto placed = game.ask(
            tapPoint(x, y) + "await state online state other-turn|over 5\n", "online state", 10s);
        ASSERT_TRUE(placed) << game.story();
        if (moves == 2) game.send(shot("table-house"));
    }
    ASSERT_GT(moves, 0);

    const auto outcome = game.ask("await state online result 30\n", "online result ", 60s);
    ASSERT_TRUE(outcome) << game.story() << server.logText();
    const bool won = *outcome == "online result win +10";
    EXPECT_TRUE(won || *outcome == "online result lose -5") << *outcome;
    const auto user =
        game.ask("await state online user 1\n" + shot("result-house"), "online user", 10s);
    ASSERT_TRUE(user) << game.story();
    EXPECT_EQ(game.ask("await state online points " + std::string(won ? "10" : "-5") + " 15\n",
                       "online points", 20s),
              won ? "online points 10" : "online points -5")
        << game.story();
    EXPECT_EQ(game.finish(30s), 0) << game.story();

    // Only the person is on record; the house player never is.
    const auto records = recordsIn(server.dataDir() / "fivara-server.db");
    EXPECT_EQ(records.size(), 1u);
    const int id = std::atoi(lastWord(user).c_str());
    ASSERT_TRUE(records.count(id)) << server.logText();
    EXPECT_EQ(records.at(id), won ? (Record{10, 1, 0, 0, 0}) : (Record{-5, 0, 1, 0, 0}));
}

}  // namespace
#endif
