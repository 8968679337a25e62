// Accounts, records, props and rewards of the SQLite store.
#include <algorithm>

#include "core/UnixTime.h"
#include "store/DeviceHash.h"
#include "store/SqliteStoreImpl.h"

namespace server {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds up, so a part of a day counts as a whole one: with 86401 seconds left, (86401 + 86399) /
// 86400 gives 2, and with 1 second left it gives 1.
int32_t daysLeft(int64_t expiresAt, int64_t now) {
    int64_t days = (expiresAt - now + kSecondsPerDay - 1) / kSecondsPerDay;
    // A time that has passed gives 0 rather than a negative count, and a very distant one stops at
    // INT32_MAX instead of wrapping in the cast.
    return static_cast<int32_t>(std::clamp<int64_t>(days, 0, INT32_MAX));
}

}  // namespace

// Nullopt stands both for a guest that does not exist and for a statement that failed; the caller
// cannot tell the two apart.
std::optional<uint32_t> SqliteStoreImpl::findGuest(std::string_view package,
                                                   const std::string& hash) {
    Statement* find =
        statement("SELECT user_id FROM accounts WHERE package = ?1 AND device_hash = ?2;");
    if (!find) return std::nullopt;
    Use use(*find);
    bindText(use.s, 1, package);
    bindText(use.s, 2, hash);
    if (sqlite3_step(use.s) != SQLITE_ROW) return std::nullopt;
    return static_cast<uint32_t>(sqlite3_column_int64(use.s, 0));
}

// Must run inside the caller's transaction: it writes three times and returns at the first
// failure, leaving it to the rollback to remove an account without a nickname or record.
std::optional<uint32_t> SqliteStoreImpl::createGuest(std::string_view package,
                                                     const std::string& hash,
                                                     const NewAccount& fresh, int64_t now) {
    Statement* insert = statement(
        "INSERT INTO accounts (package, device_hash, gold, created_at, last_login)"
        " VALUES (?1, ?2, ?3, ?4, ?4);");
    // The default nickname contains the user id, which exists only after the insert, hence a
    // second statement. The prefix "Guest" and id 42 would give "Guest42".
    Statement* name = statement("UPDATE accounts SET nickname = ?2 || user_id WHERE user_id = ?1;");
    Statement* record =
        statement("INSERT INTO records (user_id, game_id, points) VALUES (?1, ?2, ?3);");
    // All three are prepared before the first write, so a statement that cannot be prepared fails
    // the call with nothing to undo.
    if (!insert || !name || !record) return std::nullopt;
    sqlite3_int64 id = 0;
    {
        Use use(*insert);
        bindText(use.s, 1, package);
        bindText(use.s, 2, hash);
        sqlite3_bind_int64(use.s, 3, fresh.gold);
        sqlite3_bind_int64(use.s, 4, now);
        if (sqlite3_step(use.s) != SQLITE_DONE) return std::nullopt;
        // Read directly after the insert, since any later insert on this connection would replace
        // the value.
        id = sqlite3_last_insert_rowid(db_);
    }
    // Ids are kept within the positive int32 range although they are returned as uint32_t. Id
    // 2147483648 would be refused here, and the caller's rollback takes the inserted row away.
    if (id <= 0 || id > INT32_MAX) return std::nullopt;
    {
        // Unique: nicknames of the prefix and digits are the server's alone.
        Use use(*name);
        sqlite3_bind_int64(use.s, 1, id);
        bindText(use.s, 2, fresh.nicknamePrefix);
        if (sqlite3_step(use.s) != SQLITE_DONE) return std::nullopt;
    }
    Use use(*record);
    sqlite3_bind_int64(use.s, 1, id);
    sqlite3_bind_int(use.s, 2, fresh.gameId);
    sqlite3_bind_int64(use.s, 3, fresh.points);
    if (sqlite3_step(use.s) != SQLITE_DONE) return std::nullopt;
    return static_cast<uint32_t>(id);
}

// Finds the account by package and device hash, or creates it, within one transaction; then reads
// it back through account(). When the transaction fails, a plain lookup decides whether the player
// can still log in.
std::optional<Account> SqliteStoreImpl::loginGuest(std::string_view package,
                                                   std::string_view deviceId,
                                                   const NewAccount& fresh) {
    std::string hash = deviceHash(salt_, package, deviceId);
    int64_t now = unixNow();
    Statement* touch = statement("UPDATE accounts SET last_login = ?2 WHERE user_id = ?1;");
    // An empty hash is refused before the lookup and the insert, as devices without a usable hash
    // would otherwise share one account.
    if (hash.empty() || !touch) return std::nullopt;
    bool created = false;
    std::optional<uint32_t> id;
    {
        // The lookup and the writes share this transaction, which ends with the block. The
        // fallback below therefore runs after any unfinished work has been rolled back.
        Transaction t(*this);
        if (t.begun()) {
            id = findGuest(package, hash);
            if (id) {
                Use use(*touch);
                sqlite3_bind_int64(use.s, 1, *id);
                sqlite3_bind_int64(use.s, 2, now);
                // A failed touch drops the id although the account was found; the fallback then
                // looks it up again without writing.
                if (sqlite3_step(use.s) != SQLITE_DONE) id.reset();
            } else {
                id = createGuest(package, hash, fresh, now);
                // Set before the outcome of createGuest() is known; the fallback clears it again
                // when the creation or the commit failed.
                created = true;
            }
            // After a failed commit the id of a new guest names no stored account, so it must not
            // leave this block.
            if (id && !t.commit()) id.reset();
        }
    }
    if (!id) {
        // The file cannot be written (full, locked, read-only): an account
        // that exists still logs in, without its login time, so a player
        // can come back to a game that is running. A new one cannot be made.
        created = false;
        id = findGuest(package, hash);
        if (!id) return std::nullopt;
    }
    // Read from the database rather than built from `fresh`, so a returning player gets the stored
    // gold and nickname, and a new one gets the nickname made from the id.
    std::optional<Account> a = account(*id, fresh.gameId);
    if (a) a->created = created;
    return a;
}

// The LEFT JOIN keeps an account that has no record in this game and gives it 0 points. With an
// inner join such a player would look like an unknown user.
std::optional<Account> SqliteStoreImpl::account(uint32_t userId, int32_t gameId) {
    Statement* find = statement(
        "SELECT a.nickname, a.sex, a.gold, a.second_currency, COALESCE(r.points, 0)"
        " FROM accounts a LEFT JOIN records r ON r.user_id = a.user_id AND r.game_id = ?2"
        " WHERE a.user_id = ?1;");
    if (!find) return std::nullopt;
    Use use(*find);
    sqlite3_bind_int64(use.s, 1, userId);
    sqlite3_bind_int(use.s, 2, gameId);
    if (sqlite3_step(use.s) != SQLITE_ROW) return std::nullopt;
    Account a;
    a.userId = userId;
    // Copied, because columnText() returns a view into SQLite's memory, which ends when `use`
    // resets the statement.
    a.nickname = std::string(columnText(use.s, 0));
    a.sex = static_cast<uint8_t>(sqlite3_column_int(use.s, 1));
    a.gold = sqlite3_column_int64(use.s, 2);
    a.secondCurrency = sqlite3_column_int64(use.s, 3);
    a.points = sqlite3_column_int64(use.s, 4);
    return a;
}

namespace {

// Reads by position: the SELECT lists of records() and record() must keep this column order, with
// escapes before draws.
GameRecord readRecord(sqlite3_stmt* s) {
    GameRecord r;
    r.gameId = sqlite3_column_int(s, 0);
    r.points = sqlite3_column_int64(s, 1);
    r.wins = sqlite3_column_int(s, 2);
    r.losses = sqlite3_column_int(s, 3);
    r.escapes = sqlite3_column_int(s, 4);
    r.draws = sqlite3_column_int(s, 5);
    return r;
}

}  // namespace

// The loop stops at whatever is not a row, so an error gives the rows read so far, and an empty
// list can mean no records or a failure.
std::vector<GameRecord> SqliteStoreImpl::records(uint32_t userId) {
    std::vector<GameRecord> out;
    Statement* find = statement(
        "SELECT game_id, points, wins, losses, escapes, draws FROM records"
        " WHERE user_id = ?1 ORDER BY game_id;");
    if (!find) return out;
    Use use(*find);
    sqlite3_bind_int64(use.s, 1, userId);
    while (sqlite3_step(use.s) == SQLITE_ROW) out.push_back(readRecord(use.s));
    return out;
}

// Unlike account(), which shows 0 points, this returns nullopt for a game the user has no record
// in. recordOutcomes() relies on that for a first game.
std::optional<GameRecord> SqliteStoreImpl::record(uint32_t userId, int32_t gameId) {
    Statement* find = statement(
        "SELECT game_id, points, wins, losses, escapes, draws FROM records"
        " WHERE user_id = ?1 AND game_id = ?2;");
    if (!find) return std::nullopt;
    Use use(*find);
    sqlite3_bind_int64(use.s, 1, userId);
    sqlite3_bind_int(use.s, 2, gameId);
    if (sqlite3_step(use.s) != SQLITE_ROW) return std::nullopt;
    return readRecord(use.s);
}

// Uniqueness is left to the database: the update is tried and a refusal is translated, so there is
// no gap between a check and the write.
NicknameResult SqliteStoreImpl::changeNickname(uint32_t userId, std::string_view nickname) {
    Statement* update = statement("UPDATE accounts SET nickname = ?2 WHERE user_id = ?1;");
    if (!update) return NicknameResult::Failed;
    Use use(*update);
    sqlite3_bind_int64(use.s, 1, userId);
    bindText(use.s, 2, nickname);
    int rc = sqlite3_step(use.s);
    // Whatever constraint the update breaks is reported as a nickname in use.
    if (rc == SQLITE_CONSTRAINT) return NicknameResult::Taken;
    // An UPDATE that matches no row also ends in SQLITE_DONE; the change count is what reveals an
    // unknown user. Setting the same nickname again still counts as one changed row.
    if (rc != SQLITE_DONE || sqlite3_changes(db_) != 1) return NicknameResult::Failed;
    return NicknameResult::Changed;
}

// A prop whose expiry equals `now` is already left out, so each prop listed here has at least 1
// day left after daysLeft() rounds up.
std::vector<PropHolding> SqliteStoreImpl::props(uint32_t userId, int64_t now) {
    std::vector<PropHolding> out;
    Statement* find = statement(
        "SELECT prop_id, count, expires_at FROM props"
        " WHERE user_id = ?1 AND expires_at > ?2 ORDER BY prop_id;");
    if (!find) return out;
    Use use(*find);
    sqlite3_bind_int64(use.s, 1, userId);
    sqlite3_bind_int64(use.s, 2, now);
    while (sqlite3_step(use.s) == SQLITE_ROW)
        out.push_back({sqlite3_column_int(use.s, 0), sqlite3_column_int(use.s, 1),
                       daysLeft(sqlite3_column_int64(use.s, 2), now)});
    return out;
}

// Uses the same expiry test as props(), so a prop can be bought again from the second it
// disappears from that list.
bool SqliteStoreImpl::holds(uint32_t userId, int32_t propId, int64_t now) {
    Statement* find =
        statement("SELECT 1 FROM props WHERE user_id = ?1 AND prop_id = ?2 AND expires_at > ?3;");
    if (!find) return false;
    Use use(*find);
    sqlite3_bind_int64(use.s, 1, userId);
    sqlite3_bind_int(use.s, 2, propId);
    sqlite3_bind_int64(use.s, 3, now);
    return sqlite3_step(use.s) == SQLITE_ROW;
}

// Checks ownership, takes the gold and gives the prop in one transaction, so gold is not lost
// without the prop being stored. A refused purchase leaves the transaction uncommitted.
BuyOutcome SqliteStoreImpl::buyProp(uint32_t userId, int32_t gameId, int32_t propId, int32_t price,
                                    int32_t days, int64_t now) {
    BuyOutcome out;
    Statement* pay =
        statement("UPDATE accounts SET gold = gold - ?2 WHERE user_id = ?1 AND gold >= ?2;");
    // By the time this runs, holds() has found no live prop, so a row it replaces is one that has
    // expired.
    Statement* give = statement(
        "INSERT OR REPLACE INTO props (user_id, prop_id, count, expires_at)"
        " VALUES (?1, ?2, 1, ?3);");
    if (!pay || !give) return out;
    {
        Transaction t(*this);
        if (!t.begun()) return out;
        if (holds(userId, propId, now)) {
            out.result = BuyResult::AlreadyOwned;
        } else {
            Use use(*pay);
            sqlite3_bind_int64(use.s, 1, userId);
            sqlite3_bind_int(use.s, 2, price);
            if (sqlite3_step(use.s) != SQLITE_DONE) return out;
            // The balance is tested in the UPDATE itself: with 100 gold a price of 100 matches and
            // leaves 0, while 101 matches no row. An unknown user matches none either and also
            // gets NotEnoughGold.
            out.result = sqlite3_changes(db_) == 1 ? BuyResult::Bought : BuyResult::NotEnoughGold;
        }
        if (out.result == BuyResult::Bought) {
            Use use(*give);
            sqlite3_bind_int64(use.s, 1, userId);
            sqlite3_bind_int(use.s, 2, propId);
            // Widened before multiplying: 24856 days are 2147558400 seconds, which is past the
            // int32 limit.
            sqlite3_bind_int64(use.s, 3, now + int64_t{days} * kSecondsPerDay);
            if (sqlite3_step(use.s) != SQLITE_DONE || !t.commit()) {
                // The result already says Bought from the payment step; it must be taken back
                // because the rollback returns the gold.
                out.result = BuyResult::Failed;
                return out;
            }
        }
    }
    // Read once the transaction has ended, so the balance is the stored one. AlreadyOwned and
    // NotEnoughGold carry the account too, while the failure paths return without it.
    out.account = account(userId, gameId);
    return out;
}

// Records the whole table of players or nobody: one failing outcome rolls back those before it.
std::vector<RecordedOutcome> SqliteStoreImpl::recordGame(int32_t gameId,
                                                         const std::vector<GameOutcome>& outcomes,
                                                         int64_t floor) {
    Transaction t(*this);
    if (!t.begun()) return {};
    std::vector<RecordedOutcome> out = recordOutcomes(gameId, outcomes, floor);
    // recordOutcomes() signals failure with an empty list, which the size comparison catches. An
    // empty `outcomes` passes and commits, so its empty result looks the same as a failure.
    if (out.size() != outcomes.size() || !t.commit()) return {};
    return out;
}

// Needs a transaction opened by the caller, because a return halfway leaves the updates of earlier
// players to be rolled back. The reads inside the loop see the writes made just before them.
std::vector<RecordedOutcome> SqliteStoreImpl::recordOutcomes(
    int32_t gameId, const std::vector<GameOutcome>& outcomes, int64_t floor) {
    Statement* ensure =
        statement("INSERT OR IGNORE INTO records (user_id, game_id) VALUES (?1, ?2);");
    // A loss stops at the floor, but points already below it are not lifted. With floor 0, 10
    // points and a change of -30 give MAX(-20, 0) = 0; -50 points and -30 give MAX(-80, -50) =
    // -50.
    Statement* update = statement(
        "UPDATE records SET points = MAX(points + ?3, MIN(points, ?4)),"
        " wins = wins + ?5, losses = losses + ?6, draws = draws + ?7, escapes = escapes + ?8"
        " WHERE user_id = ?1 AND game_id = ?2;");
    if (!ensure || !update) return {};
    std::vector<RecordedOutcome> out;
    for (const GameOutcome& o : outcomes) {
        // Read before the row is ensured, so that a player's first game in `gameId` is recognised
        // by a missing record.
        std::optional<GameRecord> before = record(o.userId, gameId);
        {
            Use use(*ensure);
            sqlite3_bind_int64(use.s, 1, o.userId);
            sqlite3_bind_int(use.s, 2, gameId);
            if (sqlite3_step(use.s) != SQLITE_DONE) return {};
        }
        Use use(*update);
        sqlite3_bind_int64(use.s, 1, o.userId);
        sqlite3_bind_int(use.s, 2, gameId);
        sqlite3_bind_int64(use.s, 3, o.change);
        sqlite3_bind_int64(use.s, 4, floor);
        // Each comparison binds 1 or 0, so the counter of the actual result goes up by one and the
        // others stay as they are.
        sqlite3_bind_int(use.s, 5, o.result == GameResult::Win);
        sqlite3_bind_int(use.s, 6, o.result == GameResult::Loss);
        sqlite3_bind_int(use.s, 7, o.result == GameResult::Draw);
        sqlite3_bind_int(use.s, 8, o.result == GameResult::Escape);
        if (sqlite3_step(use.s) != SQLITE_DONE || sqlite3_changes(db_) != 1) return {};
        std::optional<GameRecord> after = record(o.userId, gameId);
        std::optional<Account> a = account(o.userId, gameId);
        if (!after || !a) return {};
        // Reports the change that was applied, not the one asked for: 10 points, a change of -30
        // and floor 0 give -10. A missing earlier record counts as 0 points.
        out.push_back({after->points - (before ? before->points : 0), *a, *after});
    }
    return out;
}

// Grants gold up to `perDay` times for one `day`, counting the grants in the rewards table.
// Payment and count are committed together, so neither can stand without the other.
RewardOutcome SqliteStoreImpl::reward(uint32_t userId, int32_t gameId, int32_t gold, int32_t perDay,
                                      int64_t day) {
    RewardOutcome out;
    Statement* given = statement("SELECT count FROM rewards WHERE user_id = ?1 AND day = ?2;");
    // Amounts stay within the int32 that currency updates carry.
    Statement* add =
        statement("UPDATE accounts SET gold = MIN(gold + ?2, 2147483647) WHERE user_id = ?1;");
    // The first grant of a day inserts a row with count 1; later ones meet that row and raise it.
    Statement* count = statement(
        "INSERT INTO rewards (user_id, day, count) VALUES (?1, ?2, 1)"
        " ON CONFLICT (user_id, day) DO UPDATE SET count = count + 1;");
    if (!given || !add || !count) return out;
    {
        Transaction t(*this);
        if (!t.begun()) return out;
        // Stays 0 when there is no row yet, which means nothing has been granted on this day.
        int64_t already = 0;
        {
            Use use(*given);
            sqlite3_bind_int64(use.s, 1, userId);
            sqlite3_bind_int64(use.s, 2, day);
            if (sqlite3_step(use.s) == SQLITE_ROW) already = sqlite3_column_int64(use.s, 0);
        }
        // With `perDay` 3, counts 0, 1 and 2 pass and 3 is refused; with 0 nothing is granted.
        if (already < perDay) {
            Use a(*add);
            sqlite3_bind_int64(a.s, 1, userId);
            sqlite3_bind_int(a.s, 2, gold);
            Use c(*count);
            sqlite3_bind_int64(c.s, 1, userId);
            sqlite3_bind_int64(c.s, 2, day);
            // The order matters: sqlite3_changes() must be read before the second step overwrites
            // it. A count other than 1 means the user is unknown, and then no grant is counted.
            if (sqlite3_step(a.s) != SQLITE_DONE || sqlite3_changes(db_) != 1 ||
                sqlite3_step(c.s) != SQLITE_DONE || !t.commit())
                return out;
            out.granted = true;
        }
    }
    // Reached when the daily limit refuses the reward as well, so the caller gets the current
    // balance with `granted` unset; a failure returns earlier, without an account.
    out.account = account(userId, gameId);
    return out;
}

}  // namespace server
