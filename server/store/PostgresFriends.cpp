// Friendships, applications and remarks of the PostgreSQL store.
#include "core/UnixTime.h"
#include "store/PostgresStoreImpl.h"

namespace server {
namespace {

// The columns every person query selects, in this order, after the user id.
#define FRIEND_PERSON_COLUMNS                                                               \
    "a.nickname, a.sex, COALESCE(r.points, 0), COALESCE(r.wins, 0), COALESCE(r.losses, 0)," \
    " COALESCE(r.escapes, 0), COALESCE(r.draws, 0), GREATEST(a.last_login, a.last_seen)"
// Every query using this must bind the game id as $2 and name the accounts table a. The left join
// keeps people who have no record in that game; COALESCE in the column list then turns their
// numbers into 0.
#define FRIEND_RECORD_JOIN " LEFT JOIN records r ON r.user_id = a.user_id AND r.game_id = $2"
// ASCII letters compared without case, as SQLite's NOCASE and the nickname
// index of migration 3 compare them.
#define ASCII_FOLD(x) "translate(" x ", 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"

// Reads by position: 0 is the user id, 1 to 8 follow FRIEND_PERSON_COLUMNS, and 9 is the remark.
// Pass withRemark only for a query that selects that tenth column, as friends() does.
FriendView readPerson(const pg::Result& r, int row, int32_t gameId, bool withRemark) {
    FriendView v;
    v.userId = static_cast<uint32_t>(r.integer(row, 0));
    v.nickname = std::string(r.text(row, 1));
    v.sex = static_cast<uint8_t>(r.integer(row, 2));
    v.record.gameId = gameId;
    v.record.points = r.integer(row, 3);
    v.record.wins = static_cast<int32_t>(r.integer(row, 4));
    v.record.losses = static_cast<int32_t>(r.integer(row, 5));
    v.record.escapes = static_cast<int32_t>(r.integer(row, 6));
    v.record.draws = static_cast<int32_t>(r.integer(row, 7));
    v.lastSeen = r.integer(row, 8);
    if (withRemark) v.remark = std::string(r.text(row, 9));
    return v;
}

// Ten digits are enough for the largest uint32_t, 4294967295, and few enough that std::stoull in
// search() cannot overflow and throw.
bool allDigits(std::string_view s) {
    if (s.empty() || s.size() > 10) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A friendship is stored as two rows, one per direction, so counting the rows one player owns
// gives that player's whole list.
constexpr const char* kCountFriends = "SELECT COUNT(*) FROM friends WHERE owner = $1;";

}  // namespace

// Binds the user id as $1 and the game id as $2 for each statement it is given, so the SQL must
// use them in that sense. A failed query looks like an empty list.
std::vector<FriendView> PostgresStoreImpl::people(const char* sql, uint32_t userId, int32_t gameId,
                                                  bool withRemark) {
    std::vector<FriendView> out;
    pg::Params p;
    p.add(userId).add(gameId);
    pg::Result r = run(sql, p);
    for (int i = 0; i < r.rows(); ++i) out.push_back(readPerson(r, i, gameId, withRemark));
    return out;
}

// Also serves apply() as a test that an account exists; a failed query counts as not found.
std::optional<FriendView> PostgresStoreImpl::person(uint32_t userId, int32_t gameId) {
    auto found = people("SELECT a.user_id, " FRIEND_PERSON_COLUMNS
                        " FROM accounts a" FRIEND_RECORD_JOIN " WHERE a.user_id = $1;",
                        userId, gameId, false);
    if (found.empty()) return std::nullopt;
    return found.front();
}

// Returns -1 on failure, apart from a true 0, so that callers do not take an error for an empty
// list and let a limit pass.
int64_t PostgresStoreImpl::count(const char* sql, const pg::Params& params) {
    pg::Result r = run(sql, params);
    if (r.rows() != 1) return -1;
    return r.integer(0, 0);
}

std::vector<FriendView> PostgresStoreImpl::friends(uint32_t userId, int32_t gameId) {
    if (!ready()) return {};
    return people("SELECT a.user_id, " FRIEND_PERSON_COLUMNS
                  ", f.remark"
                  " FROM friends f JOIN accounts a ON a.user_id = f.friend" FRIEND_RECORD_JOIN
                  " WHERE f.owner = $1 ORDER BY a.user_id;",
                  userId, gameId, true);
}

std::vector<uint32_t> PostgresStoreImpl::friendIds(uint32_t userId) {
    std::vector<uint32_t> out;
    if (!ready()) return out;
    pg::Params p;
    p.add(userId);
    pg::Result r = run("SELECT friend FROM friends WHERE owner = $1;", p);
    for (int i = 0; i < r.rows(); ++i) out.push_back(static_cast<uint32_t>(r.integer(i, 0)));
    return out;
}

// Checks one direction only, which is enough because answer() writes both rows and unfriend()
// deletes both. A failed query reads as false.
bool PostgresStoreImpl::areFriends(uint32_t a, uint32_t b) {
    if (!ready()) return false;
    pg::Params p;
    p.add(a).add(b);
    return count("SELECT COUNT(*) FROM friends WHERE owner = $1 AND friend = $2;", p) == 1;
}

// Newest first; seq settles the order of applications with the same made_at.
std::vector<FriendView> PostgresStoreImpl::applications(uint32_t userId, int32_t gameId) {
    if (!ready()) return {};
    return people("SELECT a.user_id, " FRIEND_PERSON_COLUMNS
                  " FROM friend_applications p JOIN accounts a"
                  " ON a.user_id = p.applicant" FRIEND_RECORD_JOIN
                  " WHERE p.target = $1 ORDER BY p.made_at DESC, p.seq DESC;",
                  userId, gameId, false);
}

// A key of digits is tried as a user id and also as a nickname, since a nickname may consist of
// digits too. The id match comes first, then nicknames equal but for ASCII case, up to the limit.
std::vector<FriendView> PostgresStoreImpl::search(std::string_view key, int32_t gameId,
                                                  size_t limit) {
    std::vector<FriendView> out;
    if (key.empty() || !ready()) return out;
    if (allDigits(key)) {
        // Ten digits can exceed 32 bits, so the range is tested before the cast: 4294967296 would
        // otherwise wrap to 0 and look up the wrong user.
        const unsigned long long id = std::stoull(std::string(key));
        if (id <= UINT32_MAX)
            if (auto p = person(static_cast<uint32_t>(id), gameId)) out.push_back(*p);
    }
    // The key is bound, never spliced into the statement.
    pg::Params p;
    p.add(key).add(gameId);
    pg::Result r =
        run("SELECT a.user_id, " FRIEND_PERSON_COLUMNS " FROM accounts a" FRIEND_RECORD_JOIN
            " WHERE " ASCII_FOLD("a.nickname") " = " ASCII_FOLD("$1") ";",
            p);
    // Someone found by id may also bear the key as nickname. Comparing with the first entry
    // suffices, because the id match can only stand there.
    for (int i = 0; i < r.rows() && out.size() < limit; ++i) {
        FriendView v = readPerson(r, i, gameId, false);
        if (out.empty() || out.front().userId != v.userId) out.push_back(std::move(v));
    }
    // Matters for a limit of 0, as the id match is added without looking at the limit.
    if (out.size() > limit) out.resize(limit);
    return out;
}

// Locks both accounts before counting, so that other applications and answers involving either
// player wait and the counts still hold at the insert. Only the applicant's own friend limit is
// checked here; answer() checks both lists when the friendship is made.
ApplyOutcome PostgresStoreImpl::apply(uint32_t from, uint32_t to, int32_t gameId, size_t maxFriends,
                                      size_t maxPending) {
    ApplyOutcome out;
    if (from == to) {
        out.result = ApplyResult::Self;
        return out;
    }
    if (!ready()) return out;
    Transaction t(*this);
    if (!t.begun() || !lockAccounts({from, to})) return out;
    auto applicant = person(from, gameId);
    if (!applicant) return out;
    if (!person(to, gameId)) {
        out.result = ApplyResult::Unknown;
        return out;
    }
    pg::Params mine, target, pair;
    mine.add(from);
    target.add(to);
    pair.add(from).add(to);
    const int64_t friendsOfMine = count(kCountFriends, mine);
    const int64_t pending =
        count("SELECT COUNT(*) FROM friend_applications WHERE target = $1;", target);
    const int64_t already = count(
        "SELECT COUNT(*) FROM friend_applications WHERE target = $2 AND applicant = $1;", pair);
    if (friendsOfMine < 0 || pending < 0 || already < 0) return out;
    // The order decides which refusal is reported when several apply: a player who already applied
    // to someone with a full queue hears AlreadyApplied, not TooManyPending.
    if (areFriends(from, to))
        out.result = ApplyResult::AlreadyFriends;
    else if (already > 0)
        out.result = ApplyResult::AlreadyApplied;
    else if (static_cast<size_t>(friendsOfMine) >= maxFriends)
        out.result = ApplyResult::OwnListFull;
    else if (static_cast<size_t>(pending) >= maxPending)
        out.result = ApplyResult::TooManyPending;
    // Failed is the starting value, so here it means that none of the refusals above was chosen.
    if (out.result != ApplyResult::Failed) return out;
    pg::Params p;
    p.add(to).add(from).add(unixNow());
    if (!run("INSERT INTO friend_applications (target, applicant, made_at) VALUES ($1, $2, $3);", p)
             .ok() ||
        !t.commit())
        return out;
    // Set after the commit, so Applied is never reported for an application that was not stored.
    out.result = ApplyResult::Applied;
    out.applicant = std::move(applicant);
    return out;
}

// userId is the player who was asked, applicant the one who asked. Friendship rows, removal of the
// application and the views to return all belong to one transaction. With both accounts locked,
// two answers to the same application take turns.
AnswerOutcome PostgresStoreImpl::answer(uint32_t userId, uint32_t applicant, bool accept,
                                        int32_t gameId, size_t maxFriends) {
    AnswerOutcome out;
    if (!ready()) return out;
    Transaction t(*this);
    if (!t.begun() || !lockAccounts({userId, applicant})) return out;
    pg::Params pair;
    pair.add(userId).add(applicant);
    const int64_t asked = count(
        "SELECT COUNT(*) FROM friend_applications WHERE target = $1 AND applicant = $2;", pair);
    if (asked < 0) return out;
    if (asked == 0) {
        out.result = AnswerResult::NoApplication;
        return out;
    }
    // Players who are friends already skip the limits and the insert; their leftover application
    // is just cleared below.
    if (accept && !areFriends(userId, applicant)) {
        pg::Params me, them;
        me.add(userId);
        them.add(applicant);
        const int64_t mine = count(kCountFriends, me);
        const int64_t theirs = count(kCountFriends, them);
        if (mine < 0 || theirs < 0) return out;
        // The friendship adds a row to each list, so both need room: with maxFriends 50, a list of
        // 49 passes and one of 50 does not.
        if (static_cast<size_t>(mine) >= maxFriends || static_cast<size_t>(theirs) >= maxFriends) {
            out.result = AnswerResult::ListFull;  // the application stays for a later answer
            return out;
        }
        pg::Params p;
        p.add(userId).add(applicant).add(unixNow());
        if (!run("INSERT INTO friends (owner, friend, since) VALUES ($1, $2, $3), ($2, $1, $3)"
                 " ON CONFLICT DO NOTHING;",
                 p)
                 .ok())
            return out;
    }
    // Clears both directions, for two players may have applied to each other; otherwise the
    // crossing application would remain after this answer. A refusal removes it as well.
    if (!run("DELETE FROM friend_applications WHERE (target = $1 AND applicant = $2)"
             " OR (target = $2 AND applicant = $1);",
             pair)
             .ok())
        return out;
    // Read before the commit, so if either person cannot be read the friendship is not committed,
    // and Paired always comes with both views.
    if (accept) {
        out.user = person(userId, gameId);
        out.applicant = person(applicant, gameId);
        if (!out.user || !out.applicant) return out;
    }
    if (!t.commit()) return out;
    out.result = accept ? AnswerResult::Paired : AnswerResult::Refused;
    return out;
}

// One statement removes both directions, so no half friendship is left. True if at least one row
// went; a failure gives -1 and thus false.
bool PostgresStoreImpl::unfriend(uint32_t a, uint32_t b) {
    if (!ready()) return false;
    pg::Params p;
    p.add(a).add(b);
    return run("DELETE FROM friends WHERE (owner = $1 AND friend = $2)"
               " OR (owner = $2 AND friend = $1);",
               p)
               .changed() > 0;
}

// Changes only the owner's row; the friend's remark about the owner lives in the opposite row.
// False when the two are not friends or the update fails.
bool PostgresStoreImpl::setRemark(uint32_t owner, uint32_t friendId, std::string_view remark) {
    if (!ready()) return false;
    pg::Params p;
    p.add(owner).add(friendId).add(remark);
    return run("UPDATE friends SET remark = $3 WHERE owner = $1 AND friend = $2;", p).changed() ==
           1;
}

// The result is ignored, so a failure merely leaves the older time. Person queries show the later
// of last_seen and last_login.
void PostgresStoreImpl::markSeen(uint32_t userId, int64_t now) {
    if (!ready()) return;
    pg::Params p;
    p.add(userId).add(now);
    run("UPDATE accounts SET last_seen = $2 WHERE user_id = $1;", p);
}

}  // namespace server
