// The referee's journal: every running game written to the store as it goes
// (batched per event-loop turn), what a table sends held until the store has
// the state it follows from, and the games set up again when the server
// starts after a kill. docs/protocol.md ("Restart") describes it.
#include <algorithm>

#include "core/Connection.h"
#include "core/Log.h"
#include "hall/HallRules.h"
#include "store/StoreThread.h"
#include "table/Referee.h"

namespace server {
namespace {

using std::chrono::milliseconds;

bool isJoinCode(const std::string& code) {
    return code.size() == 6 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// ---- Writing --------------------------------------------------------------------

void Referee::journal(Table& t) {
    // Off: nothing is written, so nothing a table sends waits (toSeat).
    if (!settings_.journal) return;
    if (t.finishing || t.journalDirty) return;
    t.journalDirty = true;
    t.journalWanted = ++lastJournalWrite_;
    journalDirty_.push_back(t.deskId);
    postJournalWrite();
}

void Referee::journalEnding(JournalEnd end) {
    journalEnds_.push_back(std::move(end));
    postJournalWrite();
}

void Referee::postJournalWrite() {
    if (journalPosted_ || journalInFlight_) return;
    journalPosted_ = true;
    // At the end of this loop turn: every table changed in it in one write.
    asio::post(loop_, [this] { writeJournal(); });
}

uint64_t Referee::journalEnd(Table& t) {
    if (!settings_.journal) return 0;  // nothing held, nothing to wait for
    t.journalDirty = false;  // the end's own write replaces a pending one
    t.journalWanted = ++lastJournalWrite_;
    return t.journalWanted;
}

void Referee::writeJournal() {
    journalPosted_ = false;
    // One write at a time: what changes meanwhile goes into the next one,
    // which starts as soon as this one is done, so under load each write
    // carries more tables rather than the store doing more commits.
    if (stopping_ || journalInFlight_) return;
    std::vector<JournalEntry> entries;
    std::vector<std::pair<int32_t, uint64_t>> written;
    for (int32_t deskId : journalDirty_) {
        auto it = tables_.find(deskId);
        if (it == tables_.end()) continue;
        Table& t = *it->second;
        if (!t.journalDirty || t.finishing) continue;
        t.journalDirty = false;
        entries.push_back(entryOf(t));
        written.emplace_back(deskId, t.journalWanted);
    }
    journalDirty_.clear();
    // The games that ended go in the same transaction: their results (an
    // end burst is one commit, not one per game) or their rows removed.
    std::vector<JournalEnd> ends;
    ends.swap(journalEnds_);
    if (entries.empty() && ends.empty()) return;
    std::vector<ResultKey> ended;
    std::vector<ResultToRecord> results;
    for (const JournalEnd& e : ends) {
        if (e.record)
            results.push_back({e.key, e.outcomes});
        else
            ended.push_back(e.key);
    }
    journalInFlight_ = true;
    // Ahead of the store's ordinary work: a journal write never holds a
    // finishing game (skipped above), and ends remove only their own rows.
    store_.callFirst<JournalWriteOutcome>(
        [entries = std::move(entries), ended = std::move(ended),
         results = std::move(results)](Store& st) {
            return st.writeJournalWithResults(entries, ended, results, kHallGameId, kPointsFloor);
        },
        [this, written = std::move(written), ends = std::move(ends)](JournalWriteOutcome out) {
            if (stopping_) return;
            // The game goes on without it: a journal the store refused
            // costs a restart's return, never the game being played.
            if (!out.written) logLine("the store failed to journal %zu games", written.size());
            for (auto [deskId, write] : written) settle(deskId, write);
            // What the players were sent before the end goes first, then
            // the end, with its result committed (or nothing recorded).
            size_t next = 0;
            for (const JournalEnd& e : ends) {
                std::vector<RecordedOutcome> recorded;
                if (e.record && next < out.recorded.size()) recorded = std::move(out.recorded[next]);
                if (e.record) ++next;
                settle(e.deskId, e.write);
                announce(e.deskId, e.ending, std::move(recorded));
            }
            journalInFlight_ = false;
            if (!journalDirty_.empty() || !journalEnds_.empty()) writeJournal();
        });
}

void Referee::settle(int32_t deskId, uint64_t write) {
    auto it = tables_.find(deskId);
    if (it == tables_.end()) return;
    Table& t = *it->second;
    t.journalCommitted = std::max(t.journalCommitted, write);
    // Each seat's connection looked up once for all it is sent now (a move's
    // echo and the next call, say).
    std::array<std::shared_ptr<Connection>, 2> to;
    std::array<bool, 2> looked{};
    while (!t.held.empty() && t.held.front().write <= t.journalCommitted) {
        Table::Held h = std::move(t.held.front());
        t.held.pop_front();
        const Seat& s = t.seats[h.seat];
        if (!s.present) continue;  // dropped meanwhile
        if (!looked[h.seat]) {
            to[h.seat] = sessions_.connectionOf(s.info.userId);
            looked[h.seat] = true;
        }
        if (to[h.seat]) to[h.seat]->send(h.payload);
    }
}

JournalEntry Referee::entryOf(const Table& t) const {
    JournalEntry e;
    e.deskId = t.deskId;
    e.roomId = t.roomId;
    e.gameNumber = t.gameNumber;
    for (int32_t seat = 0; seat < 2; ++seat) {
        e.players[seat] = t.seats[seat].info.userId;
        if (t.seats[seat].house) e.houseSeat = seat;
    }
    e.friendGame = t.friendGame;
    if (t.friendGame) {
        if (auto desk = friends_.deskInfo(t.deskId)) {
            e.friendCode = desk->text;
            e.friendOwner = desk->ownerId;
        }
    }
    for (const Point& p : t.game.moves())
        e.moves.push_back({static_cast<int8_t>(p.x), static_cast<int8_t>(p.y)});
    e.seatToMove = t.game.seatToMove();
    e.round = t.game.round();
    auto left = t.paused ? t.pausedLeft : t.deadline - Clock::now();
    e.clockLeftMs = std::max<int64_t>(0, std::chrono::duration_cast<milliseconds>(left).count());
    for (int32_t seat = 0; seat < 2; ++seat) {
        e.pullBacksLeft[seat] = t.game.pullBacksLeft(seat);
        e.drawsLeft[seat] = t.game.drawsLeft(seat);
    }
    return e;
}

// ---- Restoring ------------------------------------------------------------------

std::vector<Referee::RestoredGame> Referee::readJournal(Store& st, int32_t& lastDesk) {
    std::vector<RestoredGame> games;
    lastDesk = st.lastDeskId();
    for (JournalEntry& e : st.journal()) {
        RestoredGame g;
        for (int32_t seat = 0; seat < 2; ++seat) {
            uint32_t userId = e.players[seat];
            g.seats[seat].userId = userId;
            if (seat == e.houseSeat) continue;
            g.seats[seat] = tablePlayerInfo(userId, st.account(userId, kHallGameId),
                                            st.record(userId, kHallGameId));
        }
        g.entry = std::move(e);
        games.push_back(std::move(g));
    }
    return games;
}

std::vector<Referee::RestoredGame> Referee::clearJournal(Store& st, int32_t& lastDesk) {
    lastDesk = st.lastDeskId();
    std::vector<ResultKey> left;
    for (const JournalEntry& e : st.journal()) left.push_back({e.deskId, e.gameNumber});
    if (left.empty()) return {};
    if (st.writeJournal({}, left))
        logLine("the journal is off: %zu journaled games of an earlier run dropped", left.size());
    else
        logLine("the journal is off; the store failed to drop %zu journaled games", left.size());
    return {};
}

void Referee::restore(std::vector<RestoredGame> games, int32_t lastDesk) {
    lastDesk_ = std::max(lastDesk_, lastDesk);
    for (RestoredGame& g : games) {
        lastDesk_ = std::max(lastDesk_, g.entry.deskId);
        restoreGame(g);
    }
    if (!games.empty()) logLine("%zu games restored from the journal", tables_.size());
}

void Referee::forget(ResultKey game) {
    store_.call<bool>([game](Store& st) { return st.writeJournal({}, {game}); }, [](bool) {});
}

void Referee::restoreGame(RestoredGame& g) {
    const JournalEntry& e = g.entry;
    const RoomRule* room = findRoom(e.roomId);
    bool sound = room && e.deskId > 0 && !tables_.count(e.deskId) && e.houseSeat >= -1 &&
                 e.houseSeat <= 1 && e.gameNumber >= 1 &&
                 (room->type == kFriendRoomType) == e.friendGame &&
                 (!e.friendGame || (e.houseSeat < 0 && isJoinCode(e.friendCode)));
    for (int32_t seat = 0; seat < 2 && sound; ++seat) {
        if (seat == e.houseSeat) continue;
        uint32_t userId = e.players[seat];
        sound = userId > kHouseUserId && !deskOf_.count(userId) &&
                !g.seats[seat].nickname.empty() && userId != e.players[1 - seat];
    }
    Game game;
    std::vector<Point> moves;
    for (const auto& m : e.moves) moves.push_back({m[0], m[1]});
    sound = sound && game.restore(moves, e.pullBacksLeft, e.drawsLeft);
    if (!sound) {
        logLine("desk %d: the journaled game cannot be set up again; dropped", e.deskId);
        forget(ResultKey{e.deskId, e.gameNumber});
        return;
    }
    if (e.houseSeat >= 0) g.seats[e.houseSeat].nickname = houseNickname(houseLevelFor(room->level));
    if (e.friendGame &&
        !friends_.restore(e.deskId, e.roomId, e.friendCode, e.friendOwner, g.seats, e.gameNumber)) {
        logLine("friend desk %d: the journaled table cannot be set up again; dropped", e.deskId);
        forget(ResultKey{e.deskId, e.gameNumber});
        return;
    }
    Table& t = setUp(e.deskId, e.roomId, g.seats, e.houseSeat, e.friendGame);
    t.gameNumber = e.gameNumber;
    t.game = std::move(game);
    // Nobody is connected yet: each person's seat is held from now on.
    for (int32_t seat = 0; seat < 2; ++seat) {
        if (t.seats[seat].house) continue;
        t.seats[seat].present = false;
        holdSeat(t, seat);
    }
    int32_t toMove = t.game.seatToMove();
    if (t.seats[toMove].house) {
        armTurn(t, settings_.turn);
        houseMove(t);
    } else {
        ++t.turnGen;
        t.paused = true;
        t.pausedLeft = std::clamp<Clock::duration>(milliseconds(e.clockLeftMs), milliseconds(1000),
                                                   settings_.turn);
    }
    logLine("desk %d restored: game %d, %zu stones, seat %d to move", t.deskId, t.gameNumber,
            e.moves.size(), toMove);
}

}  // namespace server
