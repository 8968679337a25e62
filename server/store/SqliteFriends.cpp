// Friendships, applications and remarks of the SQLite store.
#include "core/UnixTime.h"
#include "store/SqliteStoreImpl.h"

namespace server {
namespace {

// The columns every person query selects, in this order, after the user id.
#define FRIEND_PERSON_COLUMNS                                                               \
    "a.nickname, a.sex, COALESCE(r.points, 0), COALESCE(r.wins, 0), COALESCE(r.losses, 0)," \
    " COALESCE(r.escapes, 0), COALESCE(r.draws, 0), MAX(a.last_login, a.last_seen)"
// Takes the game id as ?2. Being a LEFT JOIN, it keeps people without a record in that game, and
// the COALESCE columns then show zeros.
#define FRIEND_RECORD_JOIN " LEFT JOIN records r ON r.user_id = a.user_id AND r.game_id = ?2"

// A row of user id, the person columns and, when `withRemark`, the remark.
FriendView readPerson(sqlite3_stmt* s, int32_t gameId, bool withRemark) {
    FriendView v;
    v.userId = static_cast<uint32_t>(sqlite3_column_int64(s, 0));
    v.nickname = std::string(columnText(s, 1));
    v.sex = static_cast<uint8_t>(sqlite3_column_int(s, 2));
    // Taken from the argument, since the row may come without a record for this game.
    v.record.gameId = gameId;
    v.record.points = sqlite3_column_int64(s, 3);
    v.record.wins = sqlite3_column_int(s, 4);
    v.record.losses = sqlite3_column_int(s, 5);
    v.record.escapes = sqlite3_column_int(s, 6);
    v.record.draws = sqlite3_column_int(s, 7);
    // The later of the last login and the last markSeen().
    v.lastSeen = sqlite3_column_int64(s, 8);
    // Column 9 exists only in the query of friends(); the other callers pass false.
    if (withRemark) v.remark = std::string(columnText(s, 9));
    return v;
}

// Binds ?1 as the user and ?2 as the game, so each statement given to it must number its
// parameters that way. A null statement gives an empty list, like a query without rows.
std::vector<FriendView> readPeople(Statement* st, uint32_t userId, int32_t gameId,
                                   bool withRemark) {
    std::vector<FriendView> out;
    if (!st) return out;
    Use use(*st);
    sqlite3_bind_int64(use.s, 1, userId);
    sqlite3_bind_int(use.s, 2, gameId);
    while (sqlite3_step(use.s) == SQLITE_ROW) out.push_back(readPerson(use.s, gameId, withRemark));
    return out;
}

bool allDigits(std::string_view s) {
    // Ten digits are enough for the largest uint32 (4294967295), and the limit keeps std::stoull
    // in search() from overflowing and throwing.
    if (s.empty() || s.size() > 10) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// Nullopt for an unknown account and for a failed query alike.
std::optional<FriendView> SqliteStoreImpl::person(uint32_t userId, int32_t gameId) {
    auto found =
        readPeople(statement("SELECT a.user_id, " FRIEND_PERSON_COLUMNS
                             " FROM accounts a" FRIEND_RECORD_JOIN " WHERE a.user_id = ?1;"),
                   userId, gameId, false);
    if (found.empty()) return std::nullopt;
    return found.front();
}

// Returns -1 on failure, which callers must test before comparing: cast to size_t it would turn
// into a huge count.
int64_t SqliteStoreImpl::count(const char* sql, uint32_t a, uint32_t b) {
    Statement* st = statement(sql);
    if (!st) return -1;
    Use use(*st);
    sqlite3_bind_int64(use.s, 1, a);
    sqlite3_bind_int64(use.s, 2, b);
    if (sqlite3_step(use.s) != SQLITE_ROW) return -1;
    return sqlite3_column_int64(use.s, 0);
}

std::vector<FriendView> SqliteStoreImpl::friends(uint32_t userId, int32_t gameId) {
    return readPeople(
        statement("SELECT a.user_id, " FRIEND_PERSON_COLUMNS ", f.remark"
                  " FROM friends f JOIN accounts a ON a.user_id = f.friend" FRIEND_RECORD_JOIN
                  " WHERE f.owner = ?1 ORDER BY a.user_id;"),
        userId, gameId, true);
}

// Gives the ids alone, in no set order, without the joins that friends() needs for its full views.
std::vector<uint32_t> SqliteStoreImpl::friendIds(uint32_t userId) {
    std::vector<uint32_t> out;
    Statement* st = statement("SELECT friend FROM friends WHERE owner = ?1;");
    if (!st) return out;
    Use use(*st);
    sqlite3_bind_int64(use.s, 1, userId);
    while (sqlite3_step(use.s) == SQLITE_ROW)
        out.push_back(static_cast<uint32_t>(sqlite3_column_int64(use.s, 0)));
    return out;
}

// One direction is enough to check, because answer() stores a friendship as two rows and
// unfriend() deletes both. A failed count of -1 reads as not friends.
bool SqliteStoreImpl::areFriends(uint32_t a, uint32_t b) {
    return count("SELECT COUNT(*) FROM friends WHERE owner = ?1 AND friend = ?2;", a, b) == 1;
}

// Newest first; rowid puts applications with the same `made_at` in order, the later insert ahead.
std::vector<FriendView> SqliteStoreImpl::applications(uint32_t userId, int32_t gameId) {
    return readPeople(statement("SELECT a.user_id, " FRIEND_PERSON_COLUMNS
                                " FROM friend_applications p JOIN accounts a"
                                " ON a.user_id = p.applicant" FRIEND_RECORD_JOIN
                                " WHERE p.target = ?1 ORDER BY p.made_at DESC, p.rowid DESC;"),
                      userId, gameId, false);
}

// Matches the key as a user id and as a whole nickname, ignoring the case of ASCII letters. The
// key "123" can find both user 123, listed first, and someone whose nickname is "123".
std::vector<FriendView> SqliteStoreImpl::search(std::string_view key, int32_t gameId,
                                                size_t limit) {
    std::vector<FriendView> out;
    if (key.empty()) return out;
    if (allDigits(key)) {
        const unsigned long long id = std::stoull(std::string(key));
        // Ten digits can still exceed the id range: 4294967296 would wrap to user 0 in the cast.
        if (id <= UINT32_MAX)
            if (auto p = person(static_cast<uint32_t>(id), gameId)) out.push_back(*p);
    }
    // The key is bound, never spliced into the statement.
    Statement* st =
        statement("SELECT a.user_id, " FRIEND_PERSON_COLUMNS " FROM accounts a" FRIEND_RECORD_JOIN
                  " WHERE a.nickname = ?3 COLLATE NOCASE;");
    if (!st) return out;
    Use use(*st);
    sqlite3_bind_int64(use.s, 1, 0);
    sqlite3_bind_int(use.s, 2, gameId);
    bindText(use.s, 3, key);
    while (out.size() < limit && sqlite3_step(use.s) == SQLITE_ROW) {
        FriendView v = readPerson(use.s, gameId, false);
        // Skips the account already found by its id. Comparing with the front is enough, as the id
        // match is added before the nickname rows.
        if (out.empty() || out.front().userId != v.userId) out.push_back(std::move(v));
    }
    // Matters for a limit of 0, where the id match has been added before any limit was looked at.
    if (out.size() > limit) out.resize(limit);
    return out;
}

// Checks and insert share one transaction, so the counts still hold when the application is
// written. Each early return leaves it uncommitted.
ApplyOutcome SqliteStoreImpl::apply(uint32_t from, uint32_t to, int32_t gameId, size_t maxFriends,
                                    size_t maxPending) {
    ApplyOutcome out;
    if (from == to) {
        out.result = ApplyResult::Self;
        return out;
    }
    Transaction t(*this);
    if (!t.begun()) return out;
    auto applicant = person(from, gameId);
    // An applicant who cannot be read is a failure, whereas a missing target below is reported as
    // Unknown.
    if (!applicant) return out;
    if (!person(to, gameId)) {
        out.result = ApplyResult::Unknown;
        return out;
    }
    // The condition `?2 = ?2` is true for any bound number; it gives the statement the second
    // parameter that count() binds. The target's own list is not counted here, answer() does that
    // on acceptance.
    const int64_t friendsOfMine =
        count("SELECT COUNT(*) FROM friends WHERE owner = ?1 AND ?2 = ?2;", from);
    const int64_t pending =
        count("SELECT COUNT(*) FROM friend_applications WHERE target = ?1 AND ?2 = ?2;", to);
    // The numbers are swapped here: ?1 is the applicant and ?2 the target.
    const int64_t already = count(
        "SELECT COUNT(*) FROM friend_applications WHERE target = ?2 AND applicant = ?1;", from, to);
    if (friendsOfMine < 0 || pending < 0 || already < 0) return out;
    // The first match decides, so an existing friendship or application is reported even when a
    // list is full as well.
    if (areFriends(from, to))
        out.result = ApplyResult::AlreadyFriends;
    else if (already > 0)
        out.result = ApplyResult::AlreadyApplied;
    else if (static_cast<size_t>(friendsOfMine) >= maxFriends)
        out.result = ApplyResult::OwnListFull;
    else if (static_cast<size_t>(pending) >= maxPending)
        out.result = ApplyResult::TooManyPending;
    // Failed is still the starting value, so here it means that none of the checks refused.
    if (out.result != ApplyResult::Failed) return out;
    Statement* insert = statement(
        "INSERT INTO friend_applications (target, applicant, made_at) VALUES (?1, ?2, ?3);");
    if (!insert) return out;
    {
        Use use(*insert);
        sqlite3_bind_int64(use.s, 1, to);
        sqlite3_bind_int64(use.s, 2, from);
        sqlite3_bind_int64(use.s, 3, unixNow());
        if (sqlite3_step(use.s) != SQLITE_DONE) return out;
    }
    if (!t.commit()) return out;
    // Set after the commit; until then each way out reports a failure.
    out.result = ApplyResult::Applied;
    out.applicant = std::move(applicant);
    return out;
}

// Pairs the two on acceptance and removes the application in either case, in one transaction.
// Without a pending application nothing is written, so nobody can be paired without having asked.
AnswerOutcome SqliteStoreImpl::answer(uint32_t userId, uint32_t applicant, bool accept,
                                      int32_t gameId, size_t maxFriends) {
    AnswerOutcome out;
    Transaction t(*this);
    if (!t.begun()) return out;
    const int64_t asked =
        count("SELECT COUNT(*) FROM friend_applications WHERE target = ?1 AND applicant = ?2;",
              userId, applicant);
    if (asked < 0) return out;
    if (asked == 0) {
        out.result = AnswerResult::NoApplication;
        return out;
    }
    // Two who are friends already skip the limits and the insert; the application is still removed
    // and the result is Paired.
    if (accept && !areFriends(userId, applicant)) {
        const int64_t mine =
            count("SELECT COUNT(*) FROM friends WHERE owner = ?1 AND ?2 = ?2;", userId);
        const int64_t theirs =
            count("SELECT COUNT(*) FROM friends WHERE owner = ?1 AND ?2 = ?2;", applicant);
        if (mine < 0 || theirs < 0) return out;
        // Both lists need room: with a limit of 50, a list of 49 accepts one more and a list of 50
        // refuses.
        if (static_cast<size_t>(mine) >= maxFriends || static_cast<size_t>(theirs) >= maxFriends) {
            out.result = AnswerResult::ListFull;  // the application stays for a later answer
            return out;
        }
        // Stores both directions at once, and OR IGNORE passes over one that already exists.
        Statement* pair = statement(
            "INSERT OR IGNORE INTO friends (owner, friend, since) VALUES (?1, ?2, ?3), (?2, ?1, "
            "?3);");
        if (!pair) return out;
        Use use(*pair);
        sqlite3_bind_int64(use.s, 1, userId);
        sqlite3_bind_int64(use.s, 2, applicant);
        sqlite3_bind_int64(use.s, 3, unixNow());
        if (sqlite3_step(use.s) != SQLITE_DONE) return out;
    }
    // Clears the opposite application too, as both players may have applied to each other.
    Statement* drop = statement(
        "DELETE FROM friend_applications WHERE (target = ?1 AND applicant = ?2)"
        " OR (target = ?2 AND applicant = ?1);");
    if (!drop) return out;
    {
        Use use(*drop);
        sqlite3_bind_int64(use.s, 1, userId);
        sqlite3_bind_int64(use.s, 2, applicant);
        if (sqlite3_step(use.s) != SQLITE_DONE) return out;
    }
    if (accept) {
        // Read before the commit, so that the views include the new friendship's state and a
        // failed read rolls the pairing back.
        out.user = person(userId, gameId);
        out.applicant = person(applicant, gameId);
        if (!out.user || !out.applicant) return out;
    }
    if (!t.commit()) return out;
    out.result = accept ? AnswerResult::Paired : AnswerResult::Refused;
    return out;
}

// A single statement removes both directions, so it needs no transaction of its own. False means
// that no row was there or that the statement failed.
bool SqliteStoreImpl::unfriend(uint32_t a, uint32_t b) {
    Statement* drop = statement(
        "DELETE FROM friends WHERE (owner = ?1 AND friend = ?2) OR (owner = ?2 AND friend = ?1);");
    if (!drop) return false;
    Use use(*drop);
    sqlite3_bind_int64(use.s, 1, a);
    sqlite3_bind_int64(use.s, 2, b);
    return sqlite3_step(use.s) == SQLITE_DONE && sqlite3_changes(db_) > 0;
}

// Changes the owner's row alone, so the friend's own remark about the owner stays. Someone who is
// not on the list matches no row and gives false.
bool SqliteStoreImpl::setRemark(uint32_t owner, uint32_t friendId, std::string_view remark) {
    Statement* set = statement("UPDATE friends SET remark = ?3 WHERE owner = ?1 AND friend = ?2;");
    if (!set) return false;
    Use use(*set);
    sqlite3_bind_int64(use.s, 1, owner);
    sqlite3_bind_int64(use.s, 2, friendId);
    bindText(use.s, 3, remark);
    return sqlite3_step(use.s) == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

void SqliteStoreImpl::markSeen(uint32_t userId, int64_t now) {
    Statement* set = statement("UPDATE accounts SET last_seen = ?2 WHERE user_id = ?1;");
    if (!set) return;
    Use use(*set);
    sqlite3_bind_int64(use.s, 1, userId);
    sqlite3_bind_int64(use.s, 2, now);
    // The outcome is ignored: if the write fails, the earlier time simply stays.
    sqlite3_step(use.s);
}

}  // namespace server
