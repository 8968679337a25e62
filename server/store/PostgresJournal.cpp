// The journal of running games and the keys of recorded results of the
// PostgreSQL store, each within the server id the store was opened with.
#include <algorithm>
#include <ctime>

#include "board/BoardTypes.h"
#include "store/PostgresStoreImpl.h"

namespace server {
namespace {

// Stores running games, one row per desk, and the keys of finished ones, so that a result is
// counted once. writeJournal saves a batch of games and drops ended ones; recordResult claims a
// key, updates the scores and removes the game's journal row. Each does its work in a single
// transaction. Both also raise the counter named here, which lastDeskId reads, so the highest desk
// id outlives the journal rows.
constexpr const char* kLastDesk = "last-desk";
// Raises a counter of this server's to at least $2; a server's first write
// makes its row.
constexpr const char* kBumpCounter =
    "INSERT INTO counters (name, value, server_id) VALUES ($1, $2, $3)"
    " ON CONFLICT (server_id, name) DO UPDATE"
    " SET value = GREATEST(counters.value, EXCLUDED.value);";

}  // namespace

// The game number is part of the match because a desk's row may already hold its next game, which
// must stay. Finding nothing to delete is still success. Callers provide the transaction.
bool PostgresStoreImpl::removeJournal(ResultKey game) {
    pg::Params p;
    p.add(game.deskId).add(game.gameNumber).add(serverId_);
    return run("DELETE FROM journal WHERE server_id = $3 AND desk_id = $1 AND game_number = $2;", p)
        .ok();
}

// Saves and removals succeed together or not at all; false means that nothing of the batch was
// committed.
bool PostgresStoreImpl::writeJournal(const std::vector<JournalEntry>& entries,
                                     const std::vector<ResultKey>& ended) {
    if (!ready()) return false;
    Transaction t(*this);
    if (!t.begun()) return false;
    int32_t highest = 0;
    for (const JournalEntry& e : entries) {
        pg::Params p;
        // The order must match $1 to $18 below. Moves are stored as raw bytes, two per move, so 3
        // moves take 6 bytes; journal() reads them back in the same pairs.
        p.add(e.deskId)
            .add(e.roomId)
            .add(e.gameNumber)
            .add(e.players[0])
            .add(e.players[1])
            .add(e.houseSeat)
            .add(int{e.friendGame})
            .add(e.friendCode)
            .add(e.friendOwner)
            .addBytes(e.moves.data(), e.moves.size() * 2)
            .add(e.seatToMove)
            .add(e.round)
            .add(e.clockLeftMs)
            .add(e.pullBacksLeft[0])
            .add(e.pullBacksLeft[1])
            .add(e.drawsLeft[0])
            .add(e.drawsLeft[1])
            .add(serverId_);
        // The key is server and desk, so a later write for a desk replaces its row, whether it is
        // the same game further on or a new one.
        if (!run("INSERT INTO journal (desk_id, room_id, game_number, player0, player1,"
                 " house_seat, friend_game, friend_code, friend_owner, moves, seat_to_move, round,"
                 " clock_left_ms, pull_backs0, pull_backs1, draws0, draws1, server_id)"
                 " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16,"
                 " $17, $18) ON CONFLICT (server_id, desk_id) DO UPDATE SET"
                 " room_id = EXCLUDED.room_id, game_number = EXCLUDED.game_number,"
                 " player0 = EXCLUDED.player0, player1 = EXCLUDED.player1,"
                 " house_seat = EXCLUDED.house_seat, friend_game = EXCLUDED.friend_game,"
                 " friend_code = EXCLUDED.friend_code, friend_owner = EXCLUDED.friend_owner,"
                 " moves = EXCLUDED.moves, seat_to_move = EXCLUDED.seat_to_move,"
                 " round = EXCLUDED.round, clock_left_ms = EXCLUDED.clock_left_ms,"
                 " pull_backs0 = EXCLUDED.pull_backs0, pull_backs1 = EXCLUDED.pull_backs1,"
                 " draws0 = EXCLUDED.draws0, draws1 = EXCLUDED.draws1;",
                 p)
                 .ok())
            return false;
        highest = std::max(highest, e.deskId);
    }
    // Runs after the saves: if an ended game's desk has a new game in this same batch, the row now
    // carries the new number and the removal passes it by.
    for (ResultKey game : ended)
        if (!removeJournal(game)) return false;
    // A batch without entries leaves highest at 0 and the counter untouched.
    if (highest > 0) {
        pg::Params p;
        p.add(kLastDesk).add(highest).add(serverId_);
        if (!run(kBumpCounter, p).ok()) return false;
    }
    return t.commit();
}

// Returns this server's saved games by desk id. An empty list can mean none or a failed read.
std::vector<JournalEntry> PostgresStoreImpl::journal() {
    std::vector<JournalEntry> out;
    if (!ready()) return out;
    pg::Params p;
    p.add(serverId_);
    pg::Result r =
        run("SELECT desk_id, room_id, game_number, player0, player1, house_seat, friend_game,"
            " friend_code, friend_owner, moves, seat_to_move, round, clock_left_ms, pull_backs0,"
            " pull_backs1, draws0, draws1 FROM journal WHERE server_id = $1 ORDER BY desk_id;",
            p);
    auto int32 = [&](int row, int col) { return static_cast<int32_t>(r.integer(row, col)); };
    for (int i = 0; i < r.rows(); ++i) {
        JournalEntry e;
        e.deskId = int32(i, 0);
        e.roomId = int32(i, 1);
        e.gameNumber = int32(i, 2);
        e.players[0] = static_cast<uint32_t>(r.integer(i, 3));
        e.players[1] = static_cast<uint32_t>(r.integer(i, 4));
        e.houseSeat = int32(i, 5);
        e.friendGame = r.integer(i, 6) != 0;
        e.friendCode = std::string(r.text(i, 7));
        e.friendOwner = static_cast<uint32_t>(r.integer(i, 8));
        const std::vector<uint8_t> moves = r.bytes(i, 9);
        const size_t n = moves.size();
        // An odd byte count cannot be whole moves, and more moves than kBoardCells are not
        // accepted. Such a row is left out entirely, not cut short, and the other games are still
        // returned.
        if (n % 2 != 0 || n / 2 > static_cast<size_t>(kBoardCells)) continue;
        for (size_t m = 0; m + 1 < n; m += 2)
            e.moves.push_back({static_cast<int8_t>(moves[m]), static_cast<int8_t>(moves[m + 1])});
        e.seatToMove = int32(i, 10);
        e.round = int32(i, 11);
        e.clockLeftMs = r.integer(i, 12);
        e.pullBacksLeft = {int32(i, 13), int32(i, 14)};
        e.drawsLeft = {int32(i, 15), int32(i, 16)};
        out.push_back(std::move(e));
    }
    return out;
}

// 0 stands for no desk recorded yet, but also for a failed read or a store that is not ready.
int32_t PostgresStoreImpl::lastDeskId() {
    if (!ready()) return 0;
    pg::Params p;
    p.add(kLastDesk).add(serverId_);
    pg::Result r = run("SELECT value FROM counters WHERE server_id = $2 AND name = $1;", p);
    return r.rows() == 1 ? static_cast<int32_t>(r.integer(0, 0)) : 0;
}

// Claims the result's key before touching any score, so a repeated call stops there and changes
// nothing. Scores, per-player rows, counter and journal removal are then committed with the key;
// if any step fails, the key is not kept either and the result can be recorded later. An empty
// list covers both a repeat and a failure.
std::vector<RecordedOutcome> PostgresStoreImpl::recordResult(
    int32_t gameId, const std::vector<GameOutcome>& outcomes, int64_t floor, ResultKey key) {
    if (!ready()) return {};
    Transaction t(*this);
    if (!t.begun()) return {};
    {
        pg::Params p;
        p.add(key.deskId)
            .add(key.gameNumber)
            .add(static_cast<int64_t>(std::time(nullptr)))
            .add(serverId_);
        // Another server's transaction with the same key waits here until it
        // ends; then this one finds the key taken.
        if (run("INSERT INTO results (desk_id, game_number, recorded_at, server_id)"
                " VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING;",
                p)
                .changed() != 1)
            return {};  // recorded before (never twice), or failed
    }
    std::vector<RecordedOutcome> out = recordOutcomes(gameId, outcomes, floor);
    if (out.size() != outcomes.size()) return {};
    // out[i] belongs to outcomes[i], as recordOutcomes keeps the order. The points stored are
    // those actually applied after the floor, not the change requested.
    for (size_t i = 0; i < outcomes.size(); ++i) {
        pg::Params p;
        p.add(key.deskId)
            .add(key.gameNumber)
            .add(outcomes[i].userId)
            .add(static_cast<int>(outcomes[i].result))
            .add(out[i].applied)
            .add(serverId_);
        if (!run("INSERT INTO result_players (desk_id, game_number, user_id, result, applied,"
                 " server_id) VALUES ($1, $2, $3, $4, $5, $6);",
                 p)
                 .ok())
            return {};
    }
    // Desks after a restart count on past every recorded key, also when the
    // game was never journaled (the journal off).
    pg::Params bump;
    // The counter only rises: at 12, a result from desk 9 leaves it at 12, while one from desk 15
    // makes it 15.
    bump.add(kLastDesk).add(key.deskId).add(serverId_);
    if (!run(kBumpCounter, bump).ok()) return {};
    // Removing the journal row in the same transaction means a stop at any moment leaves the game
    // either still journaled or recorded, not both.
    if (!removeJournal(key) || !t.commit()) return {};
    return out;
}

}  // namespace server
