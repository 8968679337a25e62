#pragma once
// The referee: pairing in the public rooms, one table per game with a board
// of its own, and every rule of the game (table/Game.h) with its clocks,
// requests, results, absences and house players. The server decides
// everything; the clients only show what it sends. The user, room, desk and
// seat of a message are those of the session, never what the message says:
// a routing prefix naming anything else is dropped. docs/protocol.md ("The
// referee (server)") describes it all. Event-loop thread only.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <asio.hpp>

#include "front/Sessions.h"
#include "protocol/Table.h"
#include "store/Store.h"
#include "table/FriendTables.h"
#include "table/Game.h"
#include "table/HouseThinker.h"
#include "table/TableRules.h"

namespace server {

class Connection;
class StoreThread;

// Skin 0 is free; any other is the sender's only while it holds prop 1024 + skin.
// Store thread.
bool ownsBoardSkin(Store& store, uint32_t userId, int32_t skin);

// A house player's nickname at a computer level.
std::string houseNickname(int level);

// The player as a table shows it: the account and its record in game 3.
protocol::player_info tablePlayerInfo(uint32_t userId, const std::optional<Account>& account,
                                      const std::optional<GameRecord>& record);

class Referee {
  public:
    Referee(asio::io_context& loop, StoreThread& store, Sessions& sessions,
            const TableSettings& settings);
    ~Referee();

    // False for a command that is not the referee's.
    bool handle(Connection& c, Session& s, uint16_t command, std::span<const uint8_t> body);
    // After a login's replies: a user seated in a running game hears of it.
    void loggedIn(Connection& c, uint32_t userId);
    // The user's connection closed or logged out.
    void dropped(uint32_t userId);
    // The server is stopping: every clock stops, nothing new starts.
    void shutdown();
    // Told when a person's game starts (true) and when it is over (false).
    void setPlayingHook(std::function<void(uint32_t userId, bool inGame)> hook) {
        playingHook_ = std::move(hook);
    }

    // For the log and tests: tables and waiting players.
    size_t tables() const { return tables_.size(); }

    // The friend tables, for the friend system's invitations.
    FriendTables& friendTables() { return friends_; }

    // What the friend tables (table/FriendTables.h) use of the referee.
    // A desk id no table has had since the server started.
    int32_t newDeskId() { return ++lastDesk_; }
    // Seated in a running game (public or friend table).
    bool playing(uint32_t userId) { return tableOf(userId) != nullptr; }
    // The player as a table shows it (account and record of game 3), read
    // from the store; `done` runs on the event loop.
    void lookUpPlayer(uint32_t userId, std::function<void(protocol::player_info)> done);
    // A game at a friend table, refereed like a public one but with these
    // seats as they are, no house player, and no points or records. Its end
    // is reported to the friend tables with the players who are gone.
    void openFriendGame(int32_t deskId, int32_t roomId, std::array<protocol::player_info, 2> seats,
                        int32_t gameNumber = 1);

    // ---- The journal (table/RefereeJournal.cpp) ----
    // Every running game is journaled to the store as it goes, and what a
    // table sends waits until the store has the state it follows from, so a
    // server killed at any moment comes back with every game a player has
    // seen. docs/protocol.md ("Restart") describes it.
    struct RestoredGame {
        JournalEntry entry;
        std::array<protocol::player_info, 2> seats;  // a house seat: its user id only
    };
    // The journaled games and the highest desk id handed out, read with the
    // store on the calling thread before the store thread owns it.
    static std::vector<RestoredGame> readJournal(Store& store, int32_t& lastDesk);
    // With the journal off: the rows an earlier run left are removed (their
    // games would come back long after their players left) and none is
    // restored; the highest desk id is read all the same.
    static std::vector<RestoredGame> clearJournal(Store& store, int32_t& lastDesk);
    // Before the event loop runs: the games set up again with every person
    // away (each one's grace from now, the clock of a person to move
    // standing still), and desk ids counting on above `lastDesk`.
    void restore(std::vector<RestoredGame> games, int32_t lastDesk);

  private:
    using Clock = std::chrono::steady_clock;

    struct Seat {
        protocol::player_info info;
        bool house = false;
        bool present = true;
        uint64_t graceGen = 0;
        std::unique_ptr<asio::steady_timer> grace;
        Clock::time_point lastChat{};
        bool chatted = false;
        int32_t skin = 0;
    };
    enum class Ask { None, PullBack, Draw };
    struct Table {
        int32_t deskId = 0;
        int32_t roomId = 0;
        int32_t level = 1;
        int houseLevel = 0;
        Game game;
        std::array<Seat, 2> seats;
        // The turn clock is `deadline`; the timer is not moved with it on
        // every move: a wait already under way that ends before the
        // deadline waits again for the rest (armTurn).
        std::unique_ptr<asio::steady_timer> turnTimer;
        uint64_t turnGen = 0;
        Clock::time_point deadline{};
        uint64_t turnWait = 0;           // the wait under way; 0: none
        Clock::time_point turnWaitEnds{};
        bool paused = false;
        Clock::duration pausedLeft{};
        Ask pending = Ask::None;
        int32_t pendingSeat = -1;
        std::unique_ptr<asio::steady_timer> answerTimer;
        uint64_t answerGen = 0;
        std::unique_ptr<asio::steady_timer> houseTimer;  // the house player's move
        bool finishing = false;
        bool friendGame = false;  // no points, and the table stays after the game
        int32_t gameNumber = 1;   // of the desk; with the desk id, the result's key
        // The journal: `journalWanted` is the write that holds the table's
        // state as it is now, `journalCommitted` the last one the store has
        // done. Messages sent in between wait in `held` for their write.
        bool journalDirty = false;
        uint64_t journalWanted = 0;
        uint64_t journalCommitted = 0;
        struct Held {
            uint64_t write;
            int32_t seat;
            std::vector<uint8_t> payload;
        };
        mutable std::deque<Held> held;
    };
    struct Waiting {
        uint32_t userId = 0;
        protocol::player_info info;
        std::unique_ptr<asio::steady_timer> houseTimer;
    };
    // How a game ended, for the points.
    struct Ending {
        int32_t reason = protocol::GameOverStruct::kOnBoard;
        int32_t winner = -1;   // -1: a draw
        int32_t escaper = -1;  // the seat that left or stayed away
    };
    // Games over, for the next journal write: a public game's result, a
    // friend game's row removed, each announced once the write is done.
    struct JournalEnd {
        int32_t deskId = 0;
        uint64_t write = 0;
        Ending ending;
        ResultKey key;
        bool record = false;  // a public game's result; else only the row goes
        std::vector<GameOutcome> outcomes;
    };

    void askPairing(Connection& c, Session& s, std::span<const uint8_t> body);
    void queue(uint32_t userId, int32_t roomId, protocol::player_info info);
    void seatHouse(uint32_t userId, int32_t roomId);
    // A new table with its seats taken, nothing sent.
    Table& setUp(int32_t deskId, int32_t roomId, std::array<protocol::player_info, 2> seats,
                 int32_t houseSeat, bool friendGame);
    Table& open(int32_t roomId, protocol::player_info a, protocol::player_info b, bool bIsHouse);
    // Seats the players as given and starts the game (0x4010, 0x4020, 0x4021).
    Table& begin(int32_t deskId, int32_t roomId, std::array<protocol::player_info, 2> seats,
                 int32_t houseSeat, bool friendGame);
    void begin(Table& t);
    void leave(Connection& c, Session& s, std::span<const uint8_t> body);
    void returnToTable(Connection& c, Session& s, std::span<const uint8_t> body);
    void tableMessage(Connection& c, Session& s, uint16_t command, std::span<const uint8_t> body);

    void move(Table& t, int32_t seat, std::span<const uint8_t> body);
    void play(Table& t, int32_t seat, int32_t x, int32_t y);
    void askPullBack(Table& t, int32_t seat, std::span<const uint8_t> body);
    void askDraw(Table& t, int32_t seat, std::span<const uint8_t> body);
    // The other seat's answer time; running out is a refusal.
    void armAnswer(Table& t);
    void answer(Table& t, int32_t seat, Ask kind, std::span<const uint8_t> body);
    void resolve(Table& t, bool agreed);
    void giveUp(Table& t, int32_t seat, std::span<const uint8_t> body);
    void chat(Table& t, int32_t seat, std::span<const uint8_t> body);
    void boardSkin(Table& t, int32_t seat, std::span<const uint8_t> body);

    void startTurn(Table& t, int32_t seat);
    void armTurn(Table& t, Clock::duration left);
    // The turn timer set to end at `at` (replacing any wait under way).
    void waitForTurn(Table& t, Clock::time_point at);
    void turnTimerDone(int32_t deskId, uint64_t wait);
    void pauseTurn(Table& t);
    void houseMove(Table& t);
    void finish(Table& t, Ending ending);
    void announce(int32_t deskId, Ending ending, std::vector<RecordedOutcome> recorded);
    void close(Table& t);
    void escape(Table& t, int32_t seat);
    // Holds an absent player's seat for the grace time.
    void holdSeat(Table& t, int32_t seat);

    // The journal (table/RefereeJournal.cpp).
    // The table's state changed: it is written at the end of this loop turn.
    void journal(Table& t);
    // The game is over: its end goes with the next journal write.
    void journalEnding(JournalEnd end);
    void postJournalWrite();
    void writeJournal();
    // The store has done write `write` of the desk: what waited for it goes out.
    void settle(int32_t deskId, uint64_t write);
    // A new write for the game's end (its result or its row removed).
    uint64_t journalEnd(Table& t);
    JournalEntry entryOf(const Table& t) const;
    void restoreGame(RestoredGame& g);
    void forget(ResultKey game);

    Table* tableOf(uint32_t userId);
    int32_t seatOf(const Table& t, uint32_t userId) const;
    protocol::CallReComeGameInfo station(const Table& t, int32_t seat) const;
    int32_t secondsLeft(const Table& t) const;
    void sendStation(const Table& t, int32_t seat);
    void sendPlayers(const Table& t, int32_t seat);
    template <class T>
    void toSeat(const Table& t, int32_t seat, uint16_t command, const T& body);
    template <class T>
    void toBoth(const Table& t, uint16_t command, const T& body);
    void toSeat(const Table& t, int32_t seat, std::span<const uint8_t> payload);
    void removeWaiting(uint32_t userId);
    // Logged in and in `roomId` now.
    bool inRoom(uint32_t userId, int32_t roomId);

    asio::io_context& loop_;
    StoreThread& store_;
    Sessions& sessions_;
    TableSettings settings_;
    std::unordered_map<int32_t, std::unique_ptr<Table>> tables_;
    std::unordered_map<uint32_t, int32_t> deskOf_;
    std::unordered_map<int32_t, std::deque<Waiting>> waiting_;  // by room
    std::unordered_set<uint32_t> asking_;  // pairing requests waiting for the store
    int32_t lastDesk_ = 0;
    std::mt19937 rng_;
    HouseThinker thinker_;
    FriendTables friends_;
    bool stopping_ = false;
    std::function<void(uint32_t, bool)> playingHook_;
    uint64_t lastTurnWait_ = 0;  // over every table, so a wait names its table's
    uint64_t lastJournalWrite_ = 0;
    std::vector<int32_t> journalDirty_;  // desks to write at the end of this loop turn
    std::vector<JournalEnd> journalEnds_;
    bool journalPosted_ = false;
    bool journalInFlight_ = false;  // a write is with the store
};

}  // namespace server
