// Friend tables between two real game processes and a real fivara-server
// on loopback. One game creates the table from the lobby's panel and invites
// its friend from the invitation list; the friend's popup says yes and joins;
// they play a game. Or the other game is started with a shared link
// (--intent) that carries the code and joins; both say they are ready and
// play to a five without points; after "continue" both are ready again and
// the colours are swapped.
//
// With FIVARA_SHOT_DIR set, both tables are written there as pictures.
#include <gtest/gtest.h>

#ifdef FIVARA_SERVER_BINARY
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "OnlineGameFixture.h"
#include "ServerProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using looptest::GameProcess;
using looptest::ServerProcess;
using looptest::shot;

namespace {

// The code of the first friend table the server's log names.
std::string codeInLog(const std::string& log) {
    static const std::regex created(R"(friend desk \d+ \(code (\d{6})\) created)");
    std::smatch m;
    return std::regex_search(log, m, created) ? m[1].str() : "";
}

// Runs statements on the server's store behind its back, as an operator would.
bool sql(const fs::path& db, const std::string& statements) {
    sqlite3* handle = nullptr;
    bool ok = sqlite3_open(db.c_str(), &handle) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(handle, 5000);
        ok = sqlite3_exec(handle, statements.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(handle);
    return ok;
}

constexpr const char* kToTheLobby =
    "tap btn_fivara\nawait btn_online visible 20\ntap btn_online\n"
    "await btn_friendRoom visible 30\n";

class OnlineFriendTableGames : public looptest::OnlineGameFixture {};

TEST_F(OnlineFriendTableGames, ALinkJoinsTheTableAndTheGamesSwapColours) {
    ServerProcess server({"--no-house-players"});
    const uint16_t gateway = server.port("gateway");
    ASSERT_NE(gateway, 0) << server.logText();

    GameProcess& host = startGame("host", gateway);
    ASSERT_TRUE(
        host.send("tap btn_fivara\nawait btn_online visible 20\ntap btn_online\n"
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
        ASSERT_TRUE(
            g->send("await btn_prepare visible 20\ntap btn_prepare\n"
                    "await state online seat 30\n"));
    EXPECT_EQ(host.expect("online seat", 60s), "online seat 0 black")
        << host.story() << server.logText();
    EXPECT_EQ(guest.expect("online seat", 60s), "online seat 1 white") << guest.story();
    const auto [blackPlan, whitePlan] = looptest::blackWinsOnRowSeven();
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
        ASSERT_TRUE(
            g->send("await btn_continue visible 20\ntap btn_continue\n"
                    "await state online state my-turn|other-turn 60\n"
                    "await state online seat 1\n"));
    EXPECT_EQ(host.expect("online seat", 90s), "online seat 1 white")
        << host.story() << server.logText();
    EXPECT_EQ(guest.expect("online seat", 90s), "online seat 0 black") << guest.story();
    EXPECT_EQ(host.finish(30s), 0) << host.story();
    EXPECT_EQ(guest.finish(30s), 0) << guest.story();
}

TEST_F(OnlineFriendTableGames, AFriendIsInvitedAcceptsAndTheyPlay) {
    ServerProcess server({"--no-house-players"});
    const uint16_t gateway = server.port("gateway");
    ASSERT_NE(gateway, 0) << server.logText();

    // Two accounts (the guest's made by a first start), friends in the store.
    {
        GameProcess& first = startGame("guest", gateway);
        ASSERT_TRUE(first.send(kToTheLobby));
        ASSERT_TRUE(first.expect("found btn_friendRoom", 60s)) << first.story();
        EXPECT_EQ(first.finish(30s), 0) << first.story();
        games.clear();
    }
    GameProcess& host = startGame("host", gateway);
    ASSERT_TRUE(host.send(kToTheLobby));
    ASSERT_TRUE(host.expect("found btn_friendRoom", 60s)) << host.story();
    ASSERT_TRUE(sql(server.dataDir() / "fivara-server.db",
                    "INSERT INTO friends (owner, friend, since) SELECT a.user_id, b.user_id, 0 "
                    "FROM accounts a, accounts b WHERE a.user_id <> b.user_id;"))
        << server.logText();
    GameProcess& guest = startGame("guest", gateway);
    ASSERT_TRUE(guest.send(kToTheLobby));
    ASSERT_TRUE(guest.expect("found btn_friendRoom", 60s)) << guest.story();

    // The host creates a table and invites the friend from the list.
    ASSERT_TRUE(
        host.send("tap btn_friendRoom\nawait btn_create visible 10\ntap btn_create\n"
                  "await state online state idle 30\ntap btn_share\n"
                  "await btn_invite visible 10\n" +
                  shot("friend-invite-list-window") + "tap btn_invite\n"));
    ASSERT_TRUE(host.expect("found btn_invite", 60s)) << host.story() << server.logText();
    // The friend's popup: yes, and the friend sits at the host's table.
    ASSERT_TRUE(guest.send("await btn_yes visible 20\n" + shot("friend-invitation-window") +
                           "tap btn_yes\nawait state online state idle 30\n"));
    ASSERT_TRUE(guest.expect("online state idle", 60s)) << guest.story() << server.logText();
    EXPECT_NE(server.logText().find("friend desk 1: user"), std::string::npos);
    // The host's list closes when the friend sits down.
    ASSERT_TRUE(host.send("await FivaraFriendInviteLayer missing 30\n"));
    ASSERT_TRUE(host.expect("missing FivaraFriendInviteLayer", 60s)) << host.story();

    for (GameProcess* g : {&host, &guest})
        ASSERT_TRUE(
            g->send("await btn_prepare visible 20\ntap btn_prepare\n"
                    "await state online seat 30\n"));
    EXPECT_EQ(host.expect("online seat", 60s), "online seat 0 black")
        << host.story() << server.logText();
    EXPECT_EQ(guest.expect("online seat", 60s), "online seat 1 white") << guest.story();
    const auto [blackPlan, whitePlan] = looptest::blackWinsOnRowSeven();
    ASSERT_TRUE(host.send(blackPlan + "await state online result 30\n"));
    ASSERT_TRUE(guest.send(whitePlan + "await state online result 30\n"));
    for (GameProcess* g : {&host, &guest})
        ASSERT_TRUE(g->expect("online result ", 120s)) << g->story() << server.logText();
    EXPECT_NE(server.logText().find("game over, reason 0, winner seat 0, changes 0 / 0"),
              std::string::npos)
        << server.logText();
    EXPECT_EQ(host.finish(30s), 0) << host.story();
    EXPECT_EQ(guest.finish(30s), 0) << guest.story();
}

}  // namespace
#endif
