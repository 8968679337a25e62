#pragma once
// The PostgreSQL store's class, shared by its source files: PostgresStore.cpp
// (the connection, the schema and its migrations, the ranking
// registrations), PostgresAccounts.cpp (accounts, records, props, rewards),
// PostgresFriends.cpp (friendships, applications, remarks) and
// PostgresJournal.cpp (running games and the keys of recorded results). The
// same work as the SQLite store's files of those names, statement for
// statement, in PostgreSQL's dialect. Store thread only.
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/Postgres.h"
#include "store/PostgresStore.h"

namespace server {

class PostgresStoreImpl final : public Store {
  public:
    ~PostgresStoreImpl() override;
    bool open(const PostgresSettings& settings, const std::string& serverId, std::string& error);

    int32_t registerDevice(int32_t gameNumber, std::string_view deviceId) override;
    std::optional<Account> loginGuest(std::string_view package, std::string_view deviceId,
                                      const NewAccount& fresh) override;
    std::optional<Account> account(uint32_t userId, int32_t gameId) override;
    std::vector<GameRecord> records(uint32_t userId) override;
    std::optional<GameRecord> record(uint32_t userId, int32_t gameId) override;
    NicknameResult changeNickname(uint32_t userId, std::string_view nickname) override;
    std::vector<PropHolding> props(uint32_t userId, int64_t now) override;
    BuyOutcome buyProp(uint32_t userId, int32_t gameId, int32_t propId, int32_t price, int32_t days,
                       int64_t now) override;
    std::vector<RecordedOutcome> recordGame(int32_t gameId,
                                            const std::vector<GameOutcome>& outcomes,
                                            int64_t floor) override;
    std::vector<RecordedOutcome> recordResult(int32_t gameId,
                                              const std::vector<GameOutcome>& outcomes,
                                              int64_t floor, ResultKey key) override;
    RewardOutcome reward(uint32_t userId, int32_t gameId, int32_t gold, int32_t perDay,
                         int64_t day) override;
    std::vector<FriendView> friends(uint32_t userId, int32_t gameId) override;
    std::vector<uint32_t> friendIds(uint32_t userId) override;
    bool areFriends(uint32_t a, uint32_t b) override;
    std::vector<FriendView> applications(uint32_t userId, int32_t gameId) override;
    std::vector<FriendView> search(std::string_view key, int32_t gameId, size_t limit) override;
    ApplyOutcome apply(uint32_t from, uint32_t to, int32_t gameId, size_t maxFriends,
                       size_t maxPending) override;
    AnswerOutcome answer(uint32_t userId, uint32_t applicant, bool accept, int32_t gameId,
                         size_t maxFriends) override;
    bool unfriend(uint32_t a, uint32_t b) override;
    bool setRemark(uint32_t owner, uint32_t friendId, std::string_view remark) override;
    void markSeen(uint32_t userId, int64_t now) override;
    bool writeJournal(const std::vector<JournalEntry>& entries,
                      const std::vector<ResultKey>& ended) override;
    std::vector<JournalEntry> journal() override;
    int32_t lastDeskId() override;

  private:
    // Rolls back unless committed.
    class Transaction {
      public:
        explicit Transaction(PostgresStoreImpl& store)
            : store_(store), open_(store.exec("BEGIN;")) {
            store_.inTransaction_ = open_;
        }
        ~Transaction() {
            if (open_) store_.exec("ROLLBACK;");
            store_.inTransaction_ = false;
        }
        bool begun() const { return open_; }
        bool commit() {
            if (!open_) return false;
            open_ = false;  // a failed COMMIT has ended the transaction as well
            store_.inTransaction_ = false;
            return store_.exec("COMMIT;");
        }

      private:
        PostgresStoreImpl& store_;
        bool open_;
    };

    // Every public call starts here: a connection that was lost is made
    // again (its prepared statements with it), and one left inside a
    // transaction is rolled back. A call made inside another's transaction
    // (account() within recordGame) only checks the connection. False: no
    // connection, the call fails.
    bool ready();
    bool setUpSession();
    // Runs the statement of `sql` (a string literal), prepared on this
    // connection on first use; a failed result when it cannot be.
    pg::Result run(const char* sql, const pg::Params& params = {});
    bool exec(const char* sql);
    std::string lastError() const;
    bool migrate(std::string& error);
    bool loadSalt();
    int64_t findFlag(int32_t gameNumber, std::string_view deviceId);
    std::optional<uint32_t> findGuest(std::string_view package, const std::string& hash);
    std::optional<uint32_t> createGuest(std::string_view package, const std::string& hash,
                                        const NewAccount& fresh, int64_t now);
    std::vector<RecordedOutcome> recordOutcomes(int32_t gameId,
                                                const std::vector<GameOutcome>& outcomes,
                                                int64_t floor);
    // Inside a transaction: holds the accounts' rows (in user id order,
    // so two transactions never wait on each other) until it ends. SQLite's
    // BEGIN IMMEDIATE makes every write transaction wait for the one before
    // it; on a database several servers share, this gives the same to the
    // calls that read, decide and then write (a purchase, a reward, the
    // friend limits, a result's applied change). False when it failed.
    bool lockAccounts(std::vector<uint32_t> userIds);
    bool removeJournal(ResultKey game);
    bool holds(uint32_t userId, int32_t propId, int64_t now);
    std::optional<FriendView> person(uint32_t userId, int32_t gameId);
    std::vector<FriendView> people(const char* sql, uint32_t userId, int32_t gameId,
                                   bool withRemark);
    // The single number a COUNT(*) statement gives; -1 when it failed.
    int64_t count(const char* sql, const pg::Params& params);

    PGconn* conn_ = nullptr;
    int busyMilliseconds_ = 5000;
    bool inTransaction_ = false;  // a Transaction of this store is open
    // The names of the statements prepared on the current connection.
    std::unordered_map<const char*, std::string> prepared_;
    std::vector<uint8_t> salt_;
    std::string serverId_;
};

}  // namespace server
