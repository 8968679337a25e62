// The journal of running games and the keys of recorded results (schemas 5
// and 6), each within the server id the store was opened with.
#include <algorithm>
#include <ctime>

#include "board/BoardTypes.h"
#include "store/SqliteStoreImpl.h"

namespace server {
namespace {

// The counter's row name, shared by both writers that raise it, putJournal and putResult, and by
// lastDeskId, which reads it back. Changing the text would leave the stored value unread, and desk
// ids would start over.
constexpr const char* kLastDesk = "last-desk";
// Raises a counter of this server's to at least ?2; a server's first write
// makes its row.
constexpr const char* kBumpCounter =
    "INSERT INTO counters (name, value, server_id) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (server_id, name) DO UPDATE SET value = MAX(value, excluded.value);";

}  // namespace

// Matches the game number as well as the desk, so ending game 2 on desk 7 leaves a row that
// already holds game 3 there. Deleting nothing still steps to SQLITE_DONE, so a missing row counts
// as success; false means an SQL failure.
bool SqliteStoreImpl::removeJournal(ResultKey game) {
    Statement* remove = statement(
        "DELETE FROM journal WHERE server_id = ?3 AND desk_id = ?1 AND game_number = ?2;");
    if (!remove) return false;
    Use use(*remove);
    sqlite3_bind_int(use.s, 1, game.deskId);
    sqlite3_bind_int(use.s, 2, game.gameNumber);
    bindText(use.s, 3, serverId_);
    return sqlite3_step(use.s) == SQLITE_DONE;
}

// The && chain stops at the first failure, so commit is reached only when every row went in.
bool SqliteStoreImpl::writeJournal(const std::vector<JournalEntry>& entries,
                                   const std::vector<ResultKey>& ended) {
    Transaction t(*this);
    return t.begun() && putJournal(entries, ended) && t.commit();
}

// Needs a transaction opened by the caller: a false return can come after some rows were written,
// and only the caller can undo those. Entries go in before the ended keys are removed, so a game
// listed in both ends up without a row.
bool SqliteStoreImpl::putJournal(const std::vector<JournalEntry>& entries,
                                 const std::vector<ResultKey>& ended) {
    Statement* put = statement(
        "INSERT OR REPLACE INTO journal (desk_id, room_id, game_number, player0, player1,"
        " house_seat, friend_game, friend_code, friend_owner, moves, seat_to_move, round,"
        " clock_left_ms, pull_backs0, pull_backs1, draws0, draws1, server_id)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17,"
        " ?18);");
    Statement* bump = statement(kBumpCounter);
    if (!put || !bump) return false;
    // Stays 0 when there are no entries, which skips the counter write below.
    int32_t highest = 0;
    for (const JournalEntry& e : entries) {
        Use use(*put);
        sqlite3_bind_int(use.s, 1, e.deskId);
        sqlite3_bind_int(use.s, 2, e.roomId);
        sqlite3_bind_int(use.s, 3, e.gameNumber);
        sqlite3_bind_int64(use.s, 4, e.players[0]);
        sqlite3_bind_int64(use.s, 5, e.players[1]);
        sqlite3_bind_int(use.s, 6, e.houseSeat);
        sqlite3_bind_int(use.s, 7, e.friendGame ? 1 : 0);
        bindText(use.s, 8, e.friendCode);
        sqlite3_bind_int64(use.s, 9, e.friendOwner);
        // Each move takes two bytes, so 3 moves bind 6 bytes; journal() reads the same layout
        // back. The column is NOT NULL, so an empty game needs a blob of length zero for its row
        // to be accepted.
        if (e.moves.empty())
            sqlite3_bind_zeroblob(use.s, 10, 0);  // a null pointer would bind NULL
        else
            sqlite3_bind_blob(use.s, 10, e.moves.data(), static_cast<int>(e.moves.size() * 2),
                              SQLITE_TRANSIENT);
        sqlite3_bind_int(use.s, 11, e.seatToMove);
        sqlite3_bind_int(use.s, 12, e.round);
        sqlite3_bind_int64(use.s, 13, e.clockLeftMs);
        sqlite3_bind_int(use.s, 14, e.pullBacksLeft[0]);
        sqlite3_bind_int(use.s, 15, e.pullBacksLeft[1]);
        sqlite3_bind_int(use.s, 16, e.drawsLeft[0]);
        sqlite3_bind_int(use.s, 17, e.drawsLeft[1]);
        bindText(use.s, 18, serverId_);
        if (sqlite3_step(use.s) != SQLITE_DONE) return false;
        highest = std::max(highest, e.deskId);
    }
    for (ResultKey game : ended)
        if (!removeJournal(game)) return false;
    // One write covers the whole batch: entries for desks 4, 9 and 6 raise the counter to at least
    // 9, and a stored 12 stays 12.
    if (highest > 0) {
        Use use(*bump);
        bindText(use.s, 1, kLastDesk);
        sqlite3_bind_int(use.s, 2, highest);
        bindText(use.s, 3, serverId_);
        if (sqlite3_step(use.s) != SQLITE_DONE) return false;
    }
    return true;
}

// out.recorded gets one item per result, in the order of results, with an empty item for a result
// that recorded nothing. A failure of the transaction itself drops this out and hands the same
// arguments to the base class.
JournalWriteOutcome SqliteStoreImpl::writeJournalWithResults(
    const std::vector<JournalEntry>& entries, const std::vector<ResultKey>& ended,
    const std::vector<ResultToRecord>& results, int32_t gameId, int64_t floor) {
    // One transaction, so an end burst costs one commit rather than one per
    // game; each result within its savepoint, so one that records nothing
    // (its key recorded before, a step failing) leaves the others.
    JournalWriteOutcome out;
    {
        // The enclosing block ends this transaction's life before the fallback runs, so the
        // separate writes there do not start inside it.
        Transaction t(*this);
        bool sound = t.begun();
        // A copy, because keys of results that record nothing are added to it below.
        std::vector<ResultKey> gone = ended;
        for (size_t i = 0; sound && i < results.size(); ++i) {
            const ResultToRecord& r = results[i];
            if (!exec("SAVEPOINT result;")) {
                sound = false;
                break;
            }
            std::vector<RecordedOutcome> recorded = putResult(gameId, r.outcomes, floor, r.key);
            if (recorded.empty()) {
                // ROLLBACK TO undoes the writes but keeps the savepoint open, so RELEASE must
                // follow, or the next round's savepoint would nest inside this one.
                sound = exec("ROLLBACK TO result;") && exec("RELEASE result;");
                // Any journal delete made by putResult was rolled back or never reached, so
                // putJournal has to remove the row.
                gone.push_back(r.key);  // over all the same
            } else {
                sound = exec("RELEASE result;");
            }
            out.recorded.push_back(std::move(recorded));
        }
        if (sound && putJournal(entries, gone) && t.commit()) {
            out.written = true;
            return out;
        }
    }
    // Nothing of it stayed: each part on its own, as a store without the
    // one transaction does it.
    return Store::writeJournalWithResults(entries, ended, results, gameId, floor);
}

// Gives this server's rows in desk order. A statement that cannot be prepared gives an empty list,
// just as an empty journal does.
std::vector<JournalEntry> SqliteStoreImpl::journal() {
    std::vector<JournalEntry> out;
    Statement* all = statement(
        "SELECT desk_id, room_id, game_number, player0, player1, house_seat, friend_game,"
        " friend_code, friend_owner, moves, seat_to_move, round, clock_left_ms, pull_backs0,"
        " pull_backs1, draws0, draws1 FROM journal WHERE server_id = ?1 ORDER BY desk_id;");
    if (!all) return out;
    Use use(*all);
    bindText(use.s, 1, serverId_);
    while (sqlite3_step(use.s) == SQLITE_ROW) {
        JournalEntry e;
        e.deskId = sqlite3_column_int(use.s, 0);
        e.roomId = sqlite3_column_int(use.s, 1);
        e.gameNumber = sqlite3_column_int(use.s, 2);
        // User ids are read as 64-bit and then narrowed, since an unsigned id such as 3000000000
        // does not fit a signed 32-bit column read.
        e.players[0] = static_cast<uint32_t>(sqlite3_column_int64(use.s, 3));
        e.players[1] = static_cast<uint32_t>(sqlite3_column_int64(use.s, 4));
        e.houseSeat = sqlite3_column_int(use.s, 5);
        e.friendGame = sqlite3_column_int(use.s, 6) != 0;
        e.friendCode = std::string(columnText(use.s, 7));
        e.friendOwner = static_cast<uint32_t>(sqlite3_column_int64(use.s, 8));
        auto* bytes = static_cast<const int8_t*>(sqlite3_column_blob(use.s, 9));
        int n = sqlite3_column_bytes(use.s, 9);
        // Skips a row whose moves cannot be right: an odd length such as 7 bytes, more moves than
        // the board has cells, or bytes that could not be fetched. A null pointer with length 0 is
        // valid, being how SQLite returns an empty blob.
        if (n % 2 != 0 || n / 2 > kBoardCells || (n > 0 && !bytes)) continue;
        // Bytes 7, 8, 9, 9 become the moves (7, 8) and (9, 9).
        for (int i = 0; i + 1 < n; i += 2) e.moves.push_back({bytes[i], bytes[i + 1]});
        e.seatToMove = sqlite3_column_int(use.s, 10);
        e.round = sqlite3_column_int(use.s, 11);
        e.clockLeftMs = sqlite3_column_int64(use.s, 12);
        e.pullBacksLeft = {sqlite3_column_int(use.s, 13), sqlite3_column_int(use.s, 14)};
        e.drawsLeft = {sqlite3_column_int(use.s, 15), sqlite3_column_int(use.s, 16)};
        out.push_back(std::move(e));
    }
    return out;
}

// Returns 0 when this server has no counter row yet, and also when the read fails.
int32_t SqliteStoreImpl::lastDeskId() {
    Statement* find = statement("SELECT value FROM counters WHERE server_id = ?2 AND name = ?1;");
    if (!find) return 0;
    Use use(*find);
    bindText(use.s, 1, kLastDesk);
    bindText(use.s, 2, serverId_);
    return sqlite3_step(use.s) == SQLITE_ROW ? sqlite3_column_int(use.s, 0) : 0;
}

// Wraps putResult in a transaction of its own for a single result. A non-empty return means the
// result is committed.
std::vector<RecordedOutcome> SqliteStoreImpl::recordResult(int32_t gameId,
                                                           const std::vector<GameOutcome>& outcomes,
                                                           int64_t floor, ResultKey key) {
    Transaction t(*this);
    if (!t.begun()) return {};
    std::vector<RecordedOutcome> out = putResult(gameId, outcomes, floor, key);
    // Empty is the failure signal, so a call with no outcomes also ends here without a commit.
    if (out.empty() || !t.commit()) return {};
    return out;
}

// Must run inside the caller's transaction or savepoint, because an empty return may leave a key,
// outcomes or player rows behind for the caller to roll back. The key is claimed first, so a
// repeated result stops before recordOutcomes changes anything.
std::vector<RecordedOutcome> SqliteStoreImpl::putResult(int32_t gameId,
                                                        const std::vector<GameOutcome>& outcomes,
                                                        int64_t floor, ResultKey key) {
    Statement* keep = statement(
        "INSERT OR IGNORE INTO results (desk_id, game_number, recorded_at, server_id)"
        " VALUES (?1, ?2, ?3, ?4);");
    Statement* part = statement(
        "INSERT INTO result_players (desk_id, game_number, user_id, result, applied, server_id)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
    Statement* bump = statement(kBumpCounter);
    if (!keep || !part || !bump) return {};
    {
        Use use(*keep);
        sqlite3_bind_int(use.s, 1, key.deskId);
        sqlite3_bind_int(use.s, 2, key.gameNumber);
        sqlite3_bind_int64(use.s, 3, static_cast<sqlite3_int64>(std::time(nullptr)));
        bindText(use.s, 4, serverId_);
        if (sqlite3_step(use.s) != SQLITE_DONE) return {};
        // An ignored insert also steps to SQLITE_DONE, so only the change count tells a new key
        // (1) from a repeated one (0). It must be read before another write replaces it.
        if (sqlite3_changes(db_) != 1) return {};  // recorded before: never twice
    }
    std::vector<RecordedOutcome> out = recordOutcomes(gameId, outcomes, floor);
    // The loop below pairs out[i] with outcomes[i], so a differing count abandons the result.
    if (out.size() != outcomes.size()) return {};
    // The table's key includes the user id, so the same user twice in one result fails the insert
    // and with it the whole result.
    for (size_t i = 0; i < outcomes.size(); ++i) {
        Use use(*part);
        sqlite3_bind_int(use.s, 1, key.deskId);
        sqlite3_bind_int(use.s, 2, key.gameNumber);
        sqlite3_bind_int64(use.s, 3, outcomes[i].userId);
        sqlite3_bind_int(use.s, 4, static_cast<int>(outcomes[i].result));
        sqlite3_bind_int64(use.s, 5, out[i].applied);
        bindText(use.s, 6, serverId_);
        if (sqlite3_step(use.s) != SQLITE_DONE) return {};
    }
    {
        // Desks after a restart count on past every recorded key, also when
        // the game was never journaled (the journal off).
        Use use(*bump);
        bindText(use.s, 1, kLastDesk);
        sqlite3_bind_int(use.s, 2, key.deskId);
        bindText(use.s, 3, serverId_);
        if (sqlite3_step(use.s) != SQLITE_DONE) return {};
    }
    // Deleting the journal row along with the recorded key means a restart finds the game either
    // still running or recorded, not both.
    if (!removeJournal(key)) return {};
    return out;
}

}  // namespace server
