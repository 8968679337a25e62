// Two bots pair through a real fivara-server and play whole games; both must
// tell the same story.
#include <algorithm>
#include <regex>

#include "BotFixture.h"
#include "TableBoard.h"
#include "board/LineMeasure.h"

namespace bot::test {
namespace {

using namespace std::chrono_literals;

// True when the stones of `stone` in the 225-character board hold five in a
// line (game/board's line measure).
bool holdsFive(const std::string& text, int32_t stone) {
    unsigned char cells[kBoardSize][kBoardSize] = {};
    for (int i = 0; i < kBoardCells; ++i) {
        cells[i / kBoardSize][i % kBoardSize] = text[i] - '0' == stone ? kWhiteCell : kEmptyCell;
    }
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (cells[x][y] == kEmptyCell) continue;
            RunList run;
            int count[kDirections];
            GetSameColor(x, y, run, kWhiteCell, count, cells, nullptr, false, nullptr);
            if (std::any_of(count, count + kDirections, [](int c) { return c >= 5; })) return true;
        }
    }
    return false;
}

// Two bots, each a swarm of its own (so each can have its own level), in
// the same room of one server. `fast`: the server's rate limit is off and so
// is the bots' own pacing. Otherwise the server allows bursts of 10 messages
// only, which a bot that sent its moves as fast as it thinks would pass
// within a game.
std::vector<BotResult> playPair(int levelA, int levelB, int games, bool fast = false,
                                std::chrono::milliseconds period = 0ms) {
    // No house player: the two bots are to meet each other.
    std::vector<std::string> flags = {"--no-house-players"};
    if (fast) flags.insert(flags.end(), {"--rate-limit", "0"});
    if (!fast) flags.insert(flags.end(), {"--rate-burst", "10"});
    looptest::ServerProcess server(flags);
    const uint16_t game = server.port("game");
    EXPECT_NE(game, 0);
    std::vector<std::future<std::vector<BotResult>>> running;
    for (int level : {levelA, levelB}) {
        BotOptions o = directTo(game, 1, games);
        o.level = level;
        if (fast) o.maxMoveRate = 0;
        o.movePeriod = period;
        running.push_back(startSwarm(o));
    }
    std::vector<BotResult> results;
    for (auto& r : running) {
        EXPECT_TRUE(finishedWithin(r, 100s)) << server.logText();
        results.push_back(r.get()[0]);
        EXPECT_TRUE(results.back().ok) << results.back().error << "\n" << server.logText();
    }
    return results;
}

TEST(BotGame, TwoBotsPlayToAFiveAndAgreeOnTheBoardTheResultAndThePoints) {
    // The strongest level against the weakest: a five, nearly always.
    const auto results = playPair(7, 1, 1);
    ASSERT_EQ(results.size(), 2u);
    ASSERT_EQ(results[0].games.size(), 1u);
    ASSERT_EQ(results[1].games.size(), 1u);
    const GameRecord& a = results[0].games[0];
    const GameRecord& b = results[1].games[0];
    EXPECT_NE(a.seat, b.seat);
    EXPECT_EQ(a.board, b.board);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.reason, 0);
    if (a.outcome == GameOutcome::Drawn) {
        // The engines draw on chance (processor time); a draw must be a full
        // board without a five.
        EXPECT_EQ(b.outcome, GameOutcome::Drawn);
        EXPECT_EQ(a.board.find('0'), std::string::npos);
        EXPECT_FALSE(holdsFive(a.board, 1) || holdsFive(a.board, 2));
        return;
    }
    EXPECT_EQ(b.outcome, a.outcome == GameOutcome::Won ? GameOutcome::Lost : GameOutcome::Won);
    const BotResult& winner = a.outcome == GameOutcome::Won ? results[0] : results[1];
    const BotResult& loser = a.outcome == GameOutcome::Won ? results[1] : results[0];
    EXPECT_TRUE(holdsFive(a.board, winner.games[0].seat + 1)) << a.board;
    EXPECT_FALSE(holdsFive(a.board, loser.games[0].seat + 1)) << a.board;
    // New accounts start at 0 points: the totals pushed after the game are
    // the changes the game over gave.
    EXPECT_GT(winner.games[0].change, 0);
    EXPECT_LT(loser.games[0].change, 0);
    EXPECT_EQ(winner.points, winner.games[0].change);
    EXPECT_EQ(loser.points, loser.games[0].change);
    // Every move a bot sent came back; Black made one more or as many.
    EXPECT_EQ(results[0].movesSent + results[1].movesSent, a.moves);
    EXPECT_EQ(results[0].echoMicros.size(), static_cast<size_t>(results[0].movesSent));
}

TEST(BotGame, TwoFillersDrawOnAFullBoardAndPairAgainForTheNextGame) {
    const auto results = playPair(kFillerLevel, kFillerLevel, 2, true);
    ASSERT_EQ(results.size(), 2u);
    for (const auto& r : results) {
        ASSERT_EQ(r.games.size(), 2u);
        int sent = 0;
        int64_t points = 0;
        for (const GameRecord& g : r.games) {
            EXPECT_EQ(g.outcome, GameOutcome::Drawn);
            EXPECT_EQ(g.reason, 0);
            EXPECT_EQ(g.moves, 225);
            EXPECT_EQ(g.board.find('0'), std::string::npos);
            sent += g.seat == 0 ? 113 : 112;
            points += g.change;
        }
        EXPECT_EQ(r.movesSent, sent);
        EXPECT_EQ(r.points, points);
    }
}

TEST(BotGame, PacedFillersKeepToTheGamesTimetable) {
    // One move every 4 ms: the 225 moves cannot be over in less than 224
    // periods, and both bots, one timetable, agree on every move.
    constexpr auto kPeriod = 4ms;
    const auto results = playPair(kFillerLevel, kFillerLevel, 1, true, kPeriod);
    ASSERT_EQ(results.size(), 2u);
    for (const auto& r : results) {
        ASSERT_EQ(r.games.size(), 1u);
        EXPECT_EQ(r.games[0].moves, 225);
        EXPECT_GE(r.playEnded - r.playStarted, 224 * kPeriod);
        EXPECT_EQ(r.echoMicros.size(), static_cast<size_t>(r.movesSent));
        EXPECT_EQ(r.sendLateMicros.size(), static_cast<size_t>(r.movesSent));
    }
    EXPECT_EQ(results[0].movesSent + results[1].movesSent, 225);
}

TEST(BotGame, BinarySwarmPlaysAndReportsItsTotalsInOneLine) {
    looptest::ServerProcess server({"--no-house-players", "--rate-limit", "0"});
    const uint16_t game = server.port("game");
    ASSERT_NE(game, 0);
    const BinaryRun run = runBotBinary("--server 127.0.0.1:" + std::to_string(game) +
                                       " --swarm 2 --level 0 --max-rate 0 --quiet");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::regex_match(run.output,
                                 std::regex("fivara-bot: swarm of 2: 2 finished, 0 failed; 2 games "
                                            "seen: won 0, lost 0, drawn 2; 225 moves sent, echo "
                                            "median [0-9.e-]+ ms, p99 [0-9.e-]+ ms; sends late "
                                            "p99 [0-9.e-]+ ms\n")))
        << run.output;
}

}  // namespace
}  // namespace bot::test
