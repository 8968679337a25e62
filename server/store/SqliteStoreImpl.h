#pragma once
// The SQLite store's class, shared by its source files: SqliteStore.cpp
// (opening, the schema and its migrations, the ranking registrations),
// SqliteAccounts.cpp (accounts, records, props, rewards) and
// SqliteFriends.cpp (friendships, applications, remarks) and SqliteJournal.cpp
// (running games and the keys of recorded results). Store thread only.
#include <sqlite3.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/Sqlite.h"
#include "store/SqliteCheckpointer.h"
#include "store/Store.h"

namespace server {

class SqliteStoreImpl final : public Store {
  public:
    ~SqliteStoreImpl() override;
    bool open(const std::string& path, std::string& error, int busyMilliseconds,
              const std::string& serverId);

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
    JournalWriteOutcome writeJournalWithResults(const std::vector<JournalEntry>& entries,
                                                const std::vector<ResultKey>& ended,
                                                const std::vector<ResultToRecord>& results,
                                                int32_t gameId, int64_t floor) override;
    std::vector<JournalEntry> journal() override;
    int32_t lastDeskId() override;

  private:
    // Rolls back unless committed.
    class Transaction {
      public:
        explicit Transaction(SqliteStoreImpl& store)
            : store_(store), open_(store.exec("BEGIN IMMEDIATE;")) {}
        ~Transaction() {
            if (open_) store_.exec("ROLLBACK;");
        }
        bool begun() const { return open_; }
        bool commit() {
            if (!open_ || !store_.exec("COMMIT;")) return false;
            open_ = false;
            return true;
        }

      private:
        SqliteStoreImpl& store_;
        bool open_;
    };

    // The statement of `sql` (a string literal), prepared on first use and
    // kept; null when it cannot be prepared.
    Statement* statement(const char* sql);
    bool exec(const char* sql);
    bool fail(const std::string& what, std::string& error);
    int userVersion();
    bool migrate(const std::string& path, std::string& error);
    bool loadSalt();
    sqlite3_int64 findFlag(int32_t gameNumber, std::string_view deviceId);
    std::optional<uint32_t> findGuest(std::string_view package, const std::string& hash);
    std::optional<uint32_t> createGuest(std::string_view package, const std::string& hash,
                                        const NewAccount& fresh, int64_t now);
    // recordGame's work inside a transaction the caller holds; fewer
    // outcomes than given when a step failed.
    std::vector<RecordedOutcome> recordOutcomes(int32_t gameId,
                                                const std::vector<GameOutcome>& outcomes,
                                                int64_t floor);
    // Removes a game's journal row; false when the statement failed.
    bool removeJournal(ResultKey game);
    // writeJournal's and recordResult's work inside a transaction the caller
    // holds; false (or empty) when a step failed.
    bool putJournal(const std::vector<JournalEntry>& entries, const std::vector<ResultKey>& ended);
    std::vector<RecordedOutcome> putResult(int32_t gameId, const std::vector<GameOutcome>& outcomes,
                                           int64_t floor, ResultKey key);
    bool holds(uint32_t userId, int32_t propId, int64_t now);
    // Friends: one person as others see them, counts, and a row test.
    std::optional<FriendView> person(uint32_t userId, int32_t gameId);
    int64_t count(const char* sql, uint32_t a, uint32_t b = 0);

    sqlite3* db_ = nullptr;
    std::unique_ptr<SqliteCheckpointer> checkpointer_;
    std::unordered_map<const char*, std::unique_ptr<Statement>> statements_;
    std::vector<uint8_t> salt_;
    std::string serverId_;  // the scope of the journal, the desk counter and result keys
};

}  // namespace server
