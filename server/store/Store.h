#pragma once
// Everything the server keeps on disk, behind one interface: the embedded
// SQLite store (SqliteStore.h) or a PostgreSQL database that several game
// servers share (PostgresStore.h). Calls block on disk or the network and
// run on the store thread only (StoreThread), never on the event loop. Every call that changes something has committed it when it returns,
// so the caller may tell the client.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// One account and its amounts. Points are those of the server's own game.
struct Account {
    uint32_t userId = 0;
    std::string nickname;
    uint8_t sex = 0;
    int64_t points = 0;
    int64_t gold = 0;
    int64_t secondCurrency = 0;
    bool created = false;  // made by this login
};

// The starting amounts of a new account.
struct NewAccount {
    int64_t points = 0;
    int64_t gold = 0;
    int32_t gameId = 0;          // the game whose record every account has
    std::string nicknamePrefix;  // the nickname is this and the user id
};

// The user's record in one game.
struct GameRecord {
    int32_t gameId = 0;
    int64_t points = 0;
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t escapes = 0;
    int32_t draws = 0;
};

// A prop the user holds, with whole days left (rounded up).
struct PropHolding {
    int32_t propId = 0;
    int32_t count = 0;
    int32_t daysLeft = 0;
};

enum class NicknameResult { Changed, Taken, Failed };
enum class BuyResult { Bought, NotEnoughGold, AlreadyOwned, Failed };

struct BuyOutcome {
    BuyResult result = BuyResult::Failed;
    std::optional<Account> account;  // the amounts after the purchase (or unchanged)
};

struct RewardOutcome {
    bool granted = false;
    std::optional<Account> account;  // the amounts after (or unchanged)
};

// One player's part in a finished game.
enum class GameResult { Win, Loss, Draw, Escape };
struct GameOutcome {
    uint32_t userId = 0;
    GameResult result = GameResult::Draw;
    int64_t change = 0;  // points before the floor
};
// What the store made of it: the change applied after the floor, and the
// account and record afterwards.
struct RecordedOutcome {
    int64_t applied = 0;
    Account account;
    GameRecord record;
};

// A person as the friend system shows them: to a friend with the remark
// the owner gave, to anyone else without.
struct FriendView {
    uint32_t userId = 0;
    std::string nickname;
    std::string remark;
    uint8_t sex = 0;
    GameRecord record;
    int64_t lastSeen = 0;  // unix seconds of the last login or log-out
};

enum class ApplyResult {
    Applied,
    Unknown,
    Self,
    AlreadyFriends,
    AlreadyApplied,
    OwnListFull,
    TooManyPending,
    Failed
};
struct ApplyOutcome {
    ApplyResult result = ApplyResult::Failed;
    std::optional<FriendView> applicant;  // when applied
};

enum class AnswerResult { Paired, Refused, ListFull, NoApplication, Failed };
struct AnswerOutcome {
    AnswerResult result = AnswerResult::Failed;
    std::optional<FriendView> user;       // when paired: the answering user
    std::optional<FriendView> applicant;  // when paired
};

// One running game as the journal keeps it, so that a server that stopped
// without warning (a kill, a crash) can set the table up again at its next
// start. Written on every event of the game; removed when its result is.
struct JournalEntry {
    int32_t deskId = 0;
    int32_t roomId = 0;
    int32_t gameNumber = 1;  // the desk's games count from 1 (a friend table has several)
    std::array<uint32_t, 2> players{};  // by seat; a house player is its user id
    int32_t houseSeat = -1;             // -1: two people
    bool friendGame = false;
    std::string friendCode;  // the friend table's join code
    uint32_t friendOwner = 0;
    std::vector<std::array<int8_t, 2>> moves;  // (x, y) in the order played
    int32_t seatToMove = 0;
    int32_t round = 1;
    int64_t clockLeftMs = 0;  // the seat to move's time left when written
    std::array<int32_t, 2> pullBacksLeft{};
    std::array<int32_t, 2> drawsLeft{};
};

// What identifies one finished game for good: a result with a key that is
// recorded already is never recorded again.
struct ResultKey {
    int32_t deskId = 0;
    int32_t gameNumber = 1;
};

// A finished public game's result, for the journal's batched write.
struct ResultToRecord {
    ResultKey key;
    std::vector<GameOutcome> outcomes;
};
struct JournalWriteOutcome {
    bool written = false;  // the entries and the ended rows
    // By result, as recordResult gives it: empty when it recorded nothing.
    std::vector<std::vector<RecordedOutcome>> recorded;
};

class Store {
  public:
    virtual ~Store() = default;

    // The ranking service's game flag of a device: the same non-zero flag
    // every time for the same game number and device, a new one the first
    // time; 0 when nothing could be stored.
    virtual int32_t registerDevice(int32_t gameNumber, std::string_view deviceId) = 0;

    // The guest account of (package, device id), made with `fresh`'s amounts
    // and a nickname of the server's own on the first login. The device id is
    // kept only as a keyed hash. Nothing when the store failed.
    virtual std::optional<Account> loginGuest(std::string_view package, std::string_view deviceId,
                                              const NewAccount& fresh) = 0;
    virtual std::optional<Account> account(uint32_t userId, int32_t gameId) = 0;

    // Every game the user has a record in, ordered by game id.
    virtual std::vector<GameRecord> records(uint32_t userId) = 0;
    virtual std::optional<GameRecord> record(uint32_t userId, int32_t gameId) = 0;

    // Taken: another account has that nickname (letters compared without case).
    virtual NicknameResult changeNickname(uint32_t userId, std::string_view nickname) = 0;

    // Props held at `now` (unix seconds); expired ones are left out.
    virtual std::vector<PropHolding> props(uint32_t userId, int64_t now) = 0;
    // Deducts `price` gold and gives the prop for `days`, when the user has
    // the gold and does not hold the prop already.
    virtual BuyOutcome buyProp(uint32_t userId, int32_t gameId, int32_t propId, int32_t price,
                               int32_t days, int64_t now) = 0;
    // Adds `gold` unless the user already had `perDay` rewards on `day`.
    // Adds every outcome to its player's record in `gameId` in one
    // transaction; no player's points fall below `floor` (a change that would
    // take them lower stops there). Empty when the store failed.
    virtual std::vector<RecordedOutcome> recordGame(int32_t gameId,
                                                    const std::vector<GameOutcome>& outcomes,
                                                    int64_t floor) = 0;
    // recordGame with the game's key, in the same transaction: the key is
    // kept, and the desk's journal row is removed. A key recorded before
    // changes nothing and gives an empty result, as does a failure.
    virtual std::vector<RecordedOutcome> recordResult(int32_t gameId,
                                                      const std::vector<GameOutcome>& outcomes,
                                                      int64_t floor, ResultKey key) = 0;
    virtual RewardOutcome reward(uint32_t userId, int32_t gameId, int32_t gold, int32_t perDay,
                                 int64_t day) = 0;

    // The friend system. Friendships are pairs, kept once for each side
    // with that side's remark; records are those of `gameId`.
    // The user's friends, ordered by user id.
    virtual std::vector<FriendView> friends(uint32_t userId, int32_t gameId) = 0;
    virtual std::vector<uint32_t> friendIds(uint32_t userId) = 0;
    virtual bool areFriends(uint32_t a, uint32_t b) = 0;
    // Who asked to become the user's friend, newest first.
    virtual std::vector<FriendView> applications(uint32_t userId, int32_t gameId) = 0;
    // The account with that user id and the one with that nickname (letters
    // compared without case), at most `limit`.
    virtual std::vector<FriendView> search(std::string_view key, int32_t gameId, size_t limit) = 0;
    // `from` asks `to`; refused for oneself, an unknown user, a friend, a
    // second pending application, a full own list (`maxFriends`) or a target
    // with `maxPending` applications waiting.
    virtual ApplyOutcome apply(uint32_t from, uint32_t to, int32_t gameId, size_t maxFriends,
                               size_t maxPending) = 0;
    // The user answers the application of `applicant`; an acceptance pairs
    // them unless either side has `maxFriends` already. An answer removes
    // the applications between the two either way, except a failed one.
    virtual AnswerOutcome answer(uint32_t userId, uint32_t applicant, bool accept, int32_t gameId,
                                 size_t maxFriends) = 0;
    // Ends the friendship for both sides; false when there was none.
    virtual bool unfriend(uint32_t a, uint32_t b) = 0;
    // The owner's remark for a friend (empty clears it); false when the two
    // are not friends or the store failed.
    virtual bool setRemark(uint32_t owner, uint32_t friendId, std::string_view remark) = 0;
    // The user was last online at `now` (unix seconds).
    virtual void markSeen(uint32_t userId, int64_t now) = 0;

    // The journal, the result keys and the desk counter are those of the
    // game server the store was opened for (its server id): several servers
    // on one database each see their own only.
    // The journal of running games (JournalEntry). Writes every entry (a
    // desk's row replaced) and removes the rows of `ended` (each a desk's
    // game: a row of the desk's next game stays), in one transaction; false
    // when nothing was written.
    virtual bool writeJournal(const std::vector<JournalEntry>& entries,
                              const std::vector<ResultKey>& ended) = 0;
    // The journal's write with the results of the games that ended since
    // the last one: each result recorded as recordResult(gameId, its
    // outcomes, floor, its key) records it (one that records nothing leaves
    // the others, and its game's row is removed all the same), then
    // writeJournal(entries, ended). A store may do it all in one
    // transaction; this one does each part in its own.
    virtual JournalWriteOutcome writeJournalWithResults(const std::vector<JournalEntry>& entries,
                                                        const std::vector<ResultKey>& ended,
                                                        const std::vector<ResultToRecord>& results,
                                                        int32_t gameId, int64_t floor) {
        JournalWriteOutcome out;
        std::vector<ResultKey> gone = ended;
        for (const ResultToRecord& r : results) {
            out.recorded.push_back(recordResult(gameId, r.outcomes, floor, r.key));
            if (out.recorded.back().empty()) gone.push_back(r.key);
        }
        out.written = writeJournal(entries, gone);
        return out;
    }
    // Every journaled game, by desk id; a row that cannot be read is left out.
    virtual std::vector<JournalEntry> journal() = 0;
    // The highest desk id ever journaled (0 for none): desks opened after a
    // restart count on from there.
    virtual int32_t lastDeskId() = 0;
};

}  // namespace server
