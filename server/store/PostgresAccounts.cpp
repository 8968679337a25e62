// Accounts, records, props and rewards of the PostgreSQL store.
#include <algorithm>

#include "core/UnixTime.h"
#include "store/DeviceHash.h"
#include "store/PostgresStoreImpl.h"

namespace server {
namespace {

// Reads and writes accounts, per-game records, props and daily rewards, with values bound as
// parameters. The public methods check ready() before they touch the database; the helpers
// lockAccounts, findGuest, createGuest, holds and recordOutcomes leave that to their callers. Work
// that must happen together runs inside a Transaction: the account rows are locked first, then
// read and changed, and commit() comes last, so an early return leaves without a commit. Buying
// and rewards read the account again after that scope, so the caller gets the stored balance.
constexpr int64_t kSecondsPerDay = 86400;
constexpr std::string_view kUniqueViolation = "23505";

// Rounds up, so any started day counts as a whole one: 1 second left gives 1, 86400 gives 1 and
// 86401 gives 2. Times already past clamp to 0.
int32_t daysLeft(int64_t expiresAt, int64_t now) {
    int64_t days = (expiresAt - now + kSecondsPerDay - 1) / kSecondsPerDay;
    return static_cast<int32_t>(std::clamp<int64_t>(days, 0, INT32_MAX));
}

// The column order is the contract with readRecord, which reads by position; records() repeats the
// same list.
constexpr const char* kRecordColumns =
    "SELECT game_id, points, wins, losses, escapes, draws FROM records"
    " WHERE user_id = $1 AND game_id = $2;";

GameRecord readRecord(const pg::Result& r, int row) {
    GameRecord g;
    g.gameId = static_cast<int32_t>(r.integer(row, 0));
    g.points = r.integer(row, 1);
    g.wins = static_cast<int32_t>(r.integer(row, 2));
    g.losses = static_cast<int32_t>(r.integer(row, 3));
    g.escapes = static_cast<int32_t>(r.integer(row, 4));
    g.draws = static_cast<int32_t>(r.integer(row, 5));
    return g;
}

}  // namespace

// Takes row locks in ascending id order, so two transactions that share players cannot each hold a
// row the other waits for. Duplicates go first: {7, 3, 7} locks 3, then 7. It must run inside an
// open transaction, since FOR UPDATE locks last only until that ends. An id with no account locks
// nothing and still counts as success; only a failed statement returns false.
bool PostgresStoreImpl::lockAccounts(std::vector<uint32_t> userIds) {
    std::sort(userIds.begin(), userIds.end());
    userIds.erase(std::unique(userIds.begin(), userIds.end()), userIds.end());
    for (uint32_t id : userIds) {
        pg::Params p;
        p.add(id);
        if (!run("SELECT 1 FROM accounts WHERE user_id = $1 FOR UPDATE;", p).ok()) return false;
    }
    return true;
}

// No value means either no such account or a failed query, as rows() is 0 in both cases.
// loginGuest then tries to create the account, which fails too if the database is the cause.
std::optional<uint32_t> PostgresStoreImpl::findGuest(std::string_view package,
                                                     const std::string& hash) {
    pg::Params p;
    p.add(package).add(hash);
    pg::Result r = run("SELECT user_id FROM accounts WHERE package = $1 AND device_hash = $2;", p);
    if (r.rows() != 1) return std::nullopt;
    return static_cast<uint32_t>(r.integer(0, 0));
}

// Makes the account, its nickname and its first record in three statements, so the caller must
// hold a transaction: without one, a failure halfway would leave an account with no nickname or
// record. The user id comes from the database through RETURNING.
std::optional<uint32_t> PostgresStoreImpl::createGuest(std::string_view package,
                                                       const std::string& hash,
                                                       const NewAccount& fresh, int64_t now) {
    pg::Params p;
    p.add(package).add(hash).add(fresh.gold).add(now);
    pg::Result made =
        run("INSERT INTO accounts (package, device_hash, gold, created_at, last_login)"
            " VALUES ($1, $2, $3, $4, $4) RETURNING user_id;",
            p);
    if (made.rows() != 1) return std::nullopt;
    const int64_t id = made.integer(0, 0);
    // Ids stay within the positive int32 range, although the uint32_t returned could hold more.
    if (id <= 0 || id > INT32_MAX) return std::nullopt;
    // Unique: nicknames of the prefix and digits are the server's alone.
    pg::Params name;
    // The nickname needs the id, so it can only be set after the insert: prefix "P" and id 42 give
    // "P42".
    name.add(id).add(fresh.nicknamePrefix);
    if (run("UPDATE accounts SET nickname = $2 || user_id::text WHERE user_id = $1;", name)
            .changed() != 1)
        return std::nullopt;
    pg::Params record;
    record.add(id).add(fresh.gameId).add(fresh.points);
    if (!run("INSERT INTO records (user_id, game_id, points) VALUES ($1, $2, $3);", record).ok())
        return std::nullopt;
    return static_cast<uint32_t>(id);
}

// Finds the account by the hash of package and device id and stamps its login time, or creates it,
// in one transaction. If any of that fails, a plain lookup outside the transaction still lets an
// existing account in. No value comes back only when there is no hash, no ready store, or no
// account that can be read.
std::optional<Account> PostgresStoreImpl::loginGuest(std::string_view package,
                                                     std::string_view deviceId,
                                                     const NewAccount& fresh) {
    std::string hash = deviceHash(salt_, package, deviceId);
    if (hash.empty() || !ready()) return std::nullopt;
    int64_t now = unixNow();
    bool created = false;
    std::optional<uint32_t> id;
    {
        // The inner braces end this object's life before the lookup further down. PostgreSQL
        // rejects further statements in a transaction after one has failed, so the fallback must
        // not run inside it.
        Transaction t(*this);
        if (t.begun()) {
            id = findGuest(package, hash);
            if (id) {
                pg::Params p;
                p.add(*id).add(now);
                if (run("UPDATE accounts SET last_login = $2 WHERE user_id = $1;", p).changed() !=
                    1)
                    id.reset();
            } else {
                id = createGuest(package, hash, fresh, now);
                created = true;
            }
            // A failed commit also drops the id: an account just created would not exist, and its
            // id must not reach the caller.
            if (id && !t.commit()) id.reset();
        }
    }
    if (!id) {
        // The database cannot be written (full, locked, read-only), or
        // another server made this account a moment ago: an account that
        // exists still logs in, without its login time.
        created = false;
        id = findGuest(package, hash);
        if (!id) return std::nullopt;
    }
    // Reads the account back in either case, so a new and a returning guest get their data by the
    // same path.
    std::optional<Account> a = account(*id, fresh.gameId);
    if (a) a->created = created;
    return a;
}

// The game id sits in the join condition, not in WHERE, so an account that has no record for this
// game still gives a row, with 0 points. No value means an unknown user, a failed query or a store
// that is not ready.
std::optional<Account> PostgresStoreImpl::account(uint32_t userId, int32_t gameId) {
    if (!ready()) return std::nullopt;
    pg::Params p;
    p.add(userId).add(gameId);
    pg::Result r =
        run("SELECT a.nickname, a.sex, a.gold, a.second_currency, COALESCE(r.points, 0)"
            " FROM accounts a LEFT JOIN records r ON r.user_id = a.user_id AND r.game_id = $2"
            " WHERE a.user_id = $1;",
            p);
    if (r.rows() != 1) return std::nullopt;
    Account a;
    a.userId = userId;
    a.nickname = std::string(r.text(0, 0));
    a.sex = static_cast<uint8_t>(r.integer(0, 1));
    a.gold = r.integer(0, 2);
    a.secondCurrency = r.integer(0, 3);
    a.points = r.integer(0, 4);
    return a;
}

// An empty list can mean no records or a failed read.
std::vector<GameRecord> PostgresStoreImpl::records(uint32_t userId) {
    std::vector<GameRecord> out;
    if (!ready()) return out;
    pg::Params p;
    p.add(userId);
    pg::Result r =
        run("SELECT game_id, points, wins, losses, escapes, draws FROM records"
            " WHERE user_id = $1 ORDER BY game_id;",
            p);
    for (int i = 0; i < r.rows(); ++i) out.push_back(readRecord(r, i));
    return out;
}

std::optional<GameRecord> PostgresStoreImpl::record(uint32_t userId, int32_t gameId) {
    if (!ready()) return std::nullopt;
    pg::Params p;
    p.add(userId).add(gameId);
    pg::Result r = run(kRecordColumns, p);
    if (r.rows() != 1) return std::nullopt;
    return readRecord(r, 0);
}

// Does not look first whether the name is free: the unique key in the database decides, so two
// players asking for one name at the same moment cannot both get it. The SQLSTATE is tested before
// the row count, because a violation also makes changed() return -1 and would otherwise read as
// Failed. An unknown user changes 0 rows and gives Failed.
NicknameResult PostgresStoreImpl::changeNickname(uint32_t userId, std::string_view nickname) {
    if (!ready()) return NicknameResult::Failed;
    pg::Params p;
    p.add(userId).add(nickname);
    pg::Result r = run("UPDATE accounts SET nickname = $2 WHERE user_id = $1;", p);
    if (r.sqlState() == kUniqueViolation) return NicknameResult::Taken;
    if (r.changed() != 1) return NicknameResult::Failed;
    return NicknameResult::Changed;
}

// Expired rows stay in the table and are filtered out here. As expires_at is strictly later than
// now, each prop returned has at least 1 day left.
std::vector<PropHolding> PostgresStoreImpl::props(uint32_t userId, int64_t now) {
    std::vector<PropHolding> out;
    if (!ready()) return out;
    pg::Params p;
    p.add(userId).add(now);
    pg::Result r =
        run("SELECT prop_id, count, expires_at FROM props"
            " WHERE user_id = $1 AND expires_at > $2 ORDER BY prop_id;",
            p);
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({static_cast<int32_t>(r.integer(i, 0)), static_cast<int32_t>(r.integer(i, 1)),
                       daysLeft(r.integer(i, 2), now)});
    return out;
}

// Uses the same strict expiry test as props(), so a prop that is no longer listed can be bought
// again.
bool PostgresStoreImpl::holds(uint32_t userId, int32_t propId, int64_t now) {
    pg::Params p;
    p.add(userId).add(propId).add(now);
    return run("SELECT 1 FROM props WHERE user_id = $1 AND prop_id = $2 AND expires_at > $3;", p)
               .rows() == 1;
}

// The lock on the account row makes two purchases by one user run one after the other, so the
// second sees the prop the first one bought and does not pay twice. Payment and prop are committed
// together or not at all.
BuyOutcome PostgresStoreImpl::buyProp(uint32_t userId, int32_t gameId, int32_t propId,
                                      int32_t price, int32_t days, int64_t now) {
    BuyOutcome out;
    if (!ready()) return out;
    {
        Transaction t(*this);
        if (!t.begun() || !lockAccounts({userId})) return out;
        if (holds(userId, propId, now)) {
            out.result = BuyResult::AlreadyOwned;
        } else {
            pg::Params p;
            p.add(userId).add(price);
            // Balance check and payment are one statement. With 100 gold, a price of 100 changes
            // one row and leaves 0; a price of 150 changes none and means NotEnoughGold. A failed
            // statement gives -1 and is kept apart from that.
            const int64_t paid =
                run("UPDATE accounts SET gold = gold - $2 WHERE user_id = $1 AND gold >= $2;", p)
                    .changed();
            if (paid < 0) return out;
            out.result = paid == 1 ? BuyResult::Bought : BuyResult::NotEnoughGold;
        }
        if (out.result == BuyResult::Bought) {
            pg::Params p;
            p.add(userId).add(propId).add(now + int64_t{days} * kSecondsPerDay);
            // An expired holding still occupies the key (user_id, prop_id), so buying again must
            // overwrite it. The new term counts from now.
            if (!run("INSERT INTO props (user_id, prop_id, count, expires_at)"
                     " VALUES ($1, $2, 1, $3) ON CONFLICT (user_id, prop_id)"
                     " DO UPDATE SET count = 1, expires_at = EXCLUDED.expires_at;",
                     p)
                     .ok() ||
                !t.commit()) {
                // The result already says Bought at this point and must be taken back, since
                // nothing was committed.
                out.result = BuyResult::Failed;
                return out;
            }
        }
    }
    // Reached with AlreadyOwned and NotEnoughGold too, so those answers also carry the current
    // balance.
    out.account = account(userId, gameId);
    return out;
}

// All or nothing: a list shorter than the input means some player failed, and then nothing is
// committed and the result is empty.
std::vector<RecordedOutcome> PostgresStoreImpl::recordGame(int32_t gameId,
                                                           const std::vector<GameOutcome>& outcomes,
                                                           int64_t floor) {
    if (!ready()) return {};
    Transaction t(*this);
    if (!t.begun()) return {};
    std::vector<RecordedOutcome> out = recordOutcomes(gameId, outcomes, floor);
    if (out.size() != outcomes.size() || !t.commit()) return {};
    return out;
}

// Shared by recordGame and recordResult, which supply the transaction and commit. Results keep the
// order of the outcomes, which recordResult relies on. On failure the list is empty, and callers
// notice by comparing sizes.
std::vector<RecordedOutcome> PostgresStoreImpl::recordOutcomes(
    int32_t gameId, const std::vector<GameOutcome>& outcomes, int64_t floor) {
    std::vector<uint32_t> players;
    for (const GameOutcome& o : outcomes) players.push_back(o.userId);
    if (!lockAccounts(players)) return {};
    std::vector<RecordedOutcome> out;
    for (const GameOutcome& o : outcomes) {
        // Read before the insert below, so a player's first game has no value here and counts as 0
        // points.
        std::optional<GameRecord> before = record(o.userId, gameId);
        pg::Params key;
        key.add(o.userId).add(gameId);
        // Makes sure the row exists, so the update after it must change exactly one row and any
        // other count is an error.
        if (!run("INSERT INTO records (user_id, game_id) VALUES ($1, $2) ON CONFLICT DO NOTHING;",
                 key)
                 .ok())
            return {};
        pg::Params p;
        p.add(o.userId)
            .add(gameId)
            .add(o.change)
            .add(floor)
            .add(int{o.result == GameResult::Win})
            .add(int{o.result == GameResult::Loss})
            .add(int{o.result == GameResult::Draw})
            .add(int{o.result == GameResult::Escape});
        // The floor stops a loss but never lifts a score already beneath it. With floor 0, 10
        // points and a change of -25 give 0; -5 points and -10 stay at -5; -5 points and +3 give
        // -2.
        if (run("UPDATE records SET points = GREATEST(points + $3, LEAST(points, $4)),"
                " wins = wins + $5, losses = losses + $6, draws = draws + $7,"
                " escapes = escapes + $8 WHERE user_id = $1 AND game_id = $2;",
                p)
                .changed() != 1)
            return {};
        std::optional<GameRecord> after = record(o.userId, gameId);
        std::optional<Account> a = account(o.userId, gameId);
        if (!after || !a) return {};
        // Reports the change that took effect, not the one asked for: -10 in the case of 10
        // points, -25 and floor 0.
        out.push_back({after->points - (before ? before->points : 0), *a, *after});
    }
    return out;
}

// Grants gold at most perDay times for one user and day. The account lock makes simultaneous
// claims take turns, so two cannot read the same count and both pass. With perDay 3, counts 0, 1
// and 2 are granted and 3 is not.
RewardOutcome PostgresStoreImpl::reward(uint32_t userId, int32_t gameId, int32_t gold,
                                        int32_t perDay, int64_t day) {
    RewardOutcome out;
    if (!ready()) return out;
    {
        Transaction t(*this);
        if (!t.begun() || !lockAccounts({userId})) return out;
        pg::Params key;
        key.add(userId).add(day);
        pg::Result given = run("SELECT count FROM rewards WHERE user_id = $1 AND day = $2;", key);
        if (!given.ok()) return out;
        // No row yet means no reward was given that day.
        const int64_t already = given.rows() == 1 ? given.integer(0, 0) : 0;
        if (already < perDay) {
            // Amounts stay within the int32 that currency updates carry.
            pg::Params add;
            add.add(userId).add(gold);
            if (run("UPDATE accounts SET gold = LEAST(gold + $2, 2147483647) WHERE user_id = $1;",
                    add)
                        .changed() != 1 ||
                !run("INSERT INTO rewards (user_id, day, count) VALUES ($1, $2, 1)"
                     " ON CONFLICT (user_id, day) DO UPDATE SET count = rewards.count + 1;",
                     key)
                     .ok() ||
                !t.commit())
                return out;
            // Set only after the commit. When the day's limit is reached it is not set, but the
            // account is still returned.
            out.granted = true;
        }
    }
    out.account = account(userId, gameId);
    return out;
}

}  // namespace server
