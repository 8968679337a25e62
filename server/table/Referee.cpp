/*
 * Runs games from pairing to result. Requests enter through handle; askPairing and queue lead to
 * open, which seats two players, and begin sends the start and the first turn. Moves, answers and
 * timers then change the game until finish ends it; announce later sends the result and close
 * removes the table. Game changes are journaled before the messages that follow from them go out.
 * The table timers capture a desk id and a number rather than a table, and look both up again,
 * since the table may be gone or its turn over when they fire.
 */
#include "table/Referee.h"

#include <algorithm>
#include <cstring>

#include "core/Connection.h"
#include "core/Log.h"
#include "core/UnixTime.h"
#include "front/Replies.h"
#include "hall/HallRules.h"
#include "protocol/Commands.h"
#include "protocol/Hall.h"
#include "protocol/MessageHead.h"
#include "protocol/Session.h"
#include "store/StoreThread.h"

namespace server {
namespace {

using protocol::GameOverStruct;

struct PlayerFacts {
    std::optional<Account> account;
    std::optional<GameRecord> record;
};

// Rounds up, so a clock with time left does not show 0: 1 ms gives 1, 1000 ms gives 1, 1001 ms
// gives 2. A deadline already past gives 0.
int32_t wholeSeconds(std::chrono::steady_clock::duration d) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    return static_cast<int32_t>(std::max<int64_t>(0, (ms + 999) / 1000));
}

}  // namespace

// "电脑" (computer) and the level: a house player's name says what it is.
std::string houseNickname(int level) {
    return "\xE7\x94\xB5\xE8\x84\x91 Lv" + std::to_string(level);
}

// Without an account or a record the matching fields keep their defaults. Desk and seat are not
// known yet; setUp fills them in.
protocol::player_info tablePlayerInfo(uint32_t userId, const std::optional<Account>& a,
                                      const std::optional<GameRecord>& r) {
    protocol::player_info p;
    p.userId = userId;
    if (a) {
        p.nickname = a->nickname;
        p.sex = a->sex;
        p.gold = a->gold;
        p.secondCurrency = a->secondCurrency;
    }
    if (r) {
        p.points = r->points;
        p.wins = r->wins;
        p.losses = r->losses;
        p.escapes = r->escapes;
        p.draws = r->draws;
    }
    return p;
}

// Reads the store, so it is called from within a store job. Skin 0 needs no holding; skin 3 needs
// the prop kBoardSkinPropBase + 3 among those the store lists as of now.
bool ownsBoardSkin(Store& st, uint32_t userId, int32_t skin) {
    if (skin == 0) return true;
    int64_t now = unixNow();
    for (const PropHolding& p : st.props(userId, now))
        if (p.propId == protocol::kBoardSkinPropBase + skin) return true;
    return false;
}

Referee::Referee(asio::io_context& loop, StoreThread& store, Sessions& sessions,
                 const TableSettings& settings)
    : loop_(loop),
      store_(store),
      sessions_(sessions),
      settings_(settings),
      rng_(std::random_device{}()),
      thinker_(loop),
      friends_(*this, store, sessions) {}

Referee::~Referee() {
    thinker_.stop();
}

// The flag is set first because cancelling does not stop everything: a timer handler already
// queued, a store reply or a posted think can still run afterwards, and each of them tests
// stopping_ before it touches a table.
void Referee::shutdown() {
    stopping_ = true;
    thinker_.stop();
    tables_.clear();  // their timers go with them
    waiting_.clear();
    deskOf_.clear();
    friends_.shutdown();
}

// True means the message was dealt with, even if that meant dropping it; during shutdown that goes
// for all of them. False leaves the command to the caller: it is neither one of those listed here
// nor one with a routing prefix.
bool Referee::handle(Connection& c, Session& s, uint16_t command, std::span<const uint8_t> body) {
    if (stopping_) return true;
    switch (command) {
        case protocol::kCmdAskPairing:
            askPairing(c, s, body);
            return true;
        case protocol::kCmdLeaveTable:
            leave(c, s, body);
            return true;
        case protocol::kCmdReturnToTable:
            returnToTable(c, s, body);
            return true;
        case protocol::kCmdCreateFriendTable:
            friends_.create(c, s, body);
            return true;
        case protocol::kCmdJoinFriendTable:
            friends_.join(c, s, body);
            return true;
        default:
            break;
    }
    if (!protocol::carriesRoutingPrefix(command)) return false;
    // Between games a friend table's messages are its own; readiness always is.
    if (!tableOf(s.userId) && friends_.seated(s.userId)) {
        friends_.tableMessage(c, s, command, body);
    } else if (command != protocol::kCmdPrepare) {
        tableMessage(c, s, command, body);
    }
    return true;
}

// ---- Sending ----------------------------------------------------------------

void Referee::toSeat(const Table& t, int32_t seat, std::span<const uint8_t> payload) {
    const Seat& s = t.seats[seat];
    if (s.house || !s.present) return;
    // With write 12 wanted and 10 committed, the message is kept under number 12. The bytes are
    // copied, as the caller's buffer need not outlive this call.
    if (t.journalWanted > t.journalCommitted) {
        // Nothing goes out before the journal holds the state it follows from.
        t.held.push_back({t.journalWanted, seat, {payload.begin(), payload.end()}});
        return;
    }
    // The connection is looked up at each send, so a player who came back on a new one is reached
    // there. With none, the message is dropped.
    if (auto c = sessions_.connectionOf(s.info.userId)) c->send(payload);
}

template <class T>
void Referee::toSeat(const Table& t, int32_t seat, uint16_t command, const T& body) {
    toSeat(t, seat, protocol::makeMessage(command, body));
}

template <class T>
void Referee::toBoth(const Table& t, uint16_t command, const T& body) {
    auto payload = protocol::makeMessage(command, body);
    toSeat(t, 0, payload);
    toSeat(t, 1, payload);
}

// Both players go out in seat order whoever receives them, so the infos must already carry the
// desk and seat that setUp writes.
void Referee::sendPlayers(const Table& t, int32_t seat) {
    protocol::ByteWriter w(protocol::kHeadBytes + 2 * protocol::player_info::kBytes);
    protocol::encode(w, protocol::message_head{1, 1, protocol::kCmdPairDone});
    protocol::encode(w, t.seats[0].info);
    protocol::encode(w, t.seats[1].info);
    toSeat(t, seat, w.data());
}

int32_t Referee::secondsLeft(const Table& t) const {
    // While paused, the deadline is out of date; the time kept by pauseTurn or startTurn counts
    // instead.
    if (t.paused) return wholeSeconds(t.pausedLeft);
    return wholeSeconds(t.deadline - Clock::now());
}

// The request counts are those of `seat`, so a station made for one player does not fit the other.
// Before the first stone the last move is (-1, -1).
protocol::CallReComeGameInfo Referee::station(const Table& t, int32_t seat) const {
    protocol::CallReComeGameInfo info;
    for (int32_t x = 0; x < protocol::kBoardSize; ++x)
        for (int32_t y = 0; y < protocol::kBoardSize; ++y) info.board[x][y] = t.game.stoneAt(x, y);
    info.seatToMove = t.game.seatToMove();
    info.secondsLeft = secondsLeft(t);
    Point last = t.game.lastMove();
    info.lastX = last.x;
    info.lastY = last.y;
    info.drawsLeft = t.game.drawsLeft(seat);
    info.pullBacksLeft = t.game.pullBacksLeft(seat);
    return info;
}

void Referee::sendStation(const Table& t, int32_t seat) {
    toSeat(t, seat, protocol::kCmdGameStation, station(t, seat));
}

// ---- Lookups ----------------------------------------------------------------

Referee::Table* Referee::tableOf(uint32_t userId) {
    // Finds running games and those whose result is on its way. A friend table between games gives
    // null, since close removed the entry, and so does a player who has left, even while the table
    // itself still stands.
    auto d = deskOf_.find(userId);
    if (d == deskOf_.end()) return nullptr;
    auto t = tables_.find(d->second);
    return t == tables_.end() ? nullptr : t->second.get();
}

// A house seat is passed over, so -1 also comes back for the house's user id.
int32_t Referee::seatOf(const Table& t, uint32_t userId) const {
    for (int32_t seat = 0; seat < 2; ++seat)
        if (!t.seats[seat].house && t.seats[seat].info.userId == userId) return seat;
    return -1;
}

// A user without a connection or session counts as not in the room.
bool Referee::inRoom(uint32_t userId, int32_t roomId) {
    auto c = sessions_.connectionOf(userId);
    Session* s = c ? sessions_.find(*c) : nullptr;
    return s && s->roomId == roomId;
}

// Erasing an entry destroys its house timer with it, which cancels the wait for a house player.
void Referee::removeWaiting(uint32_t userId) {
    for (auto& [room, line] : waiting_)
        std::erase_if(line, [userId](const Waiting& w) { return w.userId == userId; });
}

// ---- Pairing ----------------------------------------------------------------

void Referee::lookUpPlayer(uint32_t userId, std::function<void(protocol::player_info)> done) {
    // Both reads are made in one store job. Once shutdown has begun `done` is not called.
    store_.call<PlayerFacts>(
        [userId](Store& st) {
            return PlayerFacts{st.account(userId, kHallGameId), st.record(userId, kHallGameId)};
        },
        [this, userId, done = std::move(done)](PlayerFacts facts) {
            if (!stopping_) done(tablePlayerInfo(userId, facts.account, facts.record));
        });
}

void Referee::askPairing(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::RoomAndUserRequest request;
    if (!decodeRequest(c, protocol::kCmdAskPairing, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdAskPairing))
        return;
    const RoomRule* room = findRoom(request.roomId);
    // The room must be public and also the one this session has entered, so naming another room in
    // the request gets nowhere.
    if (!room || room->type != kPublicRoomType || request.roomId != s.roomId) {
        logLine("game #%llu user %u: pairing in room %d refused (entered %d)", idOf(c), s.userId,
                request.roomId, s.roomId);
        return;
    }
    uint32_t userId = s.userId;
    // Seated (at a friend table too) or asked already.
    if (tableOf(userId) || asking_.count(userId) || friends_.seated(userId) ||
        friends_.asking(userId))
        return;
    for (const Waiting& w : waiting_[request.roomId])
        if (w.userId == userId) return;
    // Marks the user while the store reads, so that a second request meanwhile is ignored. The
    // reply below clears the mark before anything else, or the user could not ask again.
    asking_.insert(userId);
    int32_t roomId = request.roomId;
    store_.call<PlayerFacts>(
        [userId](Store& st) {
            return PlayerFacts{st.account(userId, kHallGameId), st.record(userId, kHallGameId)};
        },
        [this, userId, roomId, minPoints = room->minPoints](PlayerFacts facts) {
            asking_.erase(userId);
            if (stopping_) return;
            // Checked again because the user may have left the room or sat down at a table while
            // the store was reading.
            if (!inRoom(userId, roomId) || tableOf(userId) || friends_.seated(userId)) return;
            // A player without a record counts as having 0 points, and so gets into a room only if
            // its minimum is 0 or less.
            int64_t points = facts.record ? facts.record->points : 0;
            if (points < minPoints) {
                // The game checks this before asking; only another client gets here.
                logLine("user %u: pairing in room %d refused, %lld points", userId, roomId,
                        static_cast<long long>(points));
                return;
            }
            queue(userId, roomId, tablePlayerInfo(userId, facts.account, facts.record));
        });
}

void Referee::queue(uint32_t userId, int32_t roomId, protocol::player_info info) {
    auto& line = waiting_[roomId];
    // Whoever has entered another room since asking waits there no longer.
    std::erase_if(line, [this, roomId](const Waiting& w) { return !inRoom(w.userId, roomId); });
    if (!line.empty()) {
        // First come, first served: the longest waiting player is paired.
        Waiting other = std::move(line.front());
        // The entry leaves the line before the table opens, and its house timer dies with `other`,
        // so a player just paired is not seated a second time.
        line.pop_front();
        open(roomId, std::move(other.info), std::move(info), false);
        return;
    }
    Waiting w;
    w.userId = userId;
    w.info = std::move(info);
    // The entry owns the timer, so pairing or removal ends the wait. A handler already queued by
    // then still runs, which is why it carries the user id and seatHouse looks the entry up again.
    if (settings_.housePlayers) {
        w.houseTimer = std::make_unique<asio::steady_timer>(loop_, settings_.houseWait);
        w.houseTimer->async_wait([this, userId, roomId](const asio::error_code& ec) {
            if (!ec && !stopping_) seatHouse(userId, roomId);
        });
    }
    line.push_back(std::move(w));
    logLine("user %u waits for a game in room %d", userId, roomId);
}

void Referee::seatHouse(uint32_t userId, int32_t roomId) {
    auto& line = waiting_[roomId];
    auto it = std::find_if(line.begin(), line.end(),
                           [userId](const Waiting& w) { return w.userId == userId; });
    // Not in the line any more: paired, left or dropped since the timer fired.
    if (it == line.end()) return;
    if (!inRoom(userId, roomId)) {
        line.erase(it);
        return;
    }
    // The info is moved out before the erase, which destroys the entry it lives in.
    protocol::player_info person = std::move(it->info);
    line.erase(it);
    const RoomRule* room = findRoom(roomId);
    int level = houseLevelFor(room ? room->level : 1);
    protocol::player_info house;
    house.userId = kHouseUserId;
    house.nickname = houseNickname(level);
    open(roomId, std::move(person), std::move(house), true);
}

Referee::Table& Referee::open(int32_t roomId, protocol::player_info a, protocol::player_info b,
                              bool bIsHouse) {
    // Seats are drawn: seat 0 plays Black and moves first.
    int32_t first = std::bernoulli_distribution(0.5)(rng_) ? 0 : 1;
    std::array<protocol::player_info, 2> seats;
    seats[first] = std::move(a);
    seats[1 - first] = std::move(b);
    // With `first` 1, player a gets seat 1 and b seat 0; if b is the house, its seat is 1 - 1 = 0
    // and it plays Black. A house seat of -1 means two people.
    return begin(++lastDesk_, roomId, std::move(seats), bIsHouse ? 1 - first : -1, false);
}

void Referee::openFriendGame(int32_t deskId, int32_t roomId,
                             std::array<protocol::player_info, 2> seats, int32_t gameNumber) {
    // The caller has already settled the seats, and with them the colours. The game number must be
    // in place before begin, which writes the table to the journal; desk and number together are
    // the key of the result.
    Table& t = setUp(deskId, roomId, std::move(seats), -1, true);
    t.gameNumber = gameNumber;
    begin(t);
}

Referee::Table& Referee::begin(int32_t deskId, int32_t roomId,
                               std::array<protocol::player_info, 2> seats, int32_t houseSeat,
                               bool friendGame) {
    Table& t = setUp(deskId, roomId, std::move(seats), houseSeat, friendGame);
    begin(t);
    return t;
}

void Referee::begin(Table& t) {
    journal(t);  // the pairing goes out once the journal has the table
    for (int32_t seat = 0; seat < 2; ++seat) sendPlayers(t, seat);
    auto start = protocol::makePayload(protocol::kCmdGameStart, {});
    toSeat(t, 0, start);
    toSeat(t, 1, start);
    // Comes last because it sends the first call to move and, when the house is Black, asks for
    // its move at once.
    startTurn(t, 0);
}

Referee::Table& Referee::setUp(int32_t deskId, int32_t roomId,
                               std::array<protocol::player_info, 2> seats, int32_t houseSeat,
                               bool friendGame) {
    auto owned = std::make_unique<Table>();
    // The reference stays good when `owned` is moved into tables_ below, as the table itself stays
    // where it is on the heap.
    Table& t = *owned;
    t.deskId = deskId;
    t.roomId = roomId;
    t.friendGame = friendGame;
    const RoomRule* room = findRoom(roomId);
    t.level = room ? room->level : 1;
    t.turnTimer = std::make_unique<asio::steady_timer>(loop_);
    t.answerTimer = std::make_unique<asio::steady_timer>(loop_);
    t.houseTimer = std::make_unique<asio::steady_timer>(loop_);
    const bool bIsHouse = houseSeat >= 0;
    for (int32_t seat = 0; seat < 2; ++seat) t.seats[seat].info = std::move(seats[seat]);
    // The house level comes from t.level, so it must be set by now. An unknown room counts as
    // level 1.
    if (bIsHouse) {
        t.seats[houseSeat].house = true;
        t.houseLevel = houseLevelFor(t.level);
    }
    for (int32_t seat = 0; seat < 2; ++seat) {
        Seat& s = t.seats[seat];
        s.info.deskId = t.deskId;
        s.info.seat = seat;
        s.grace = std::make_unique<asio::steady_timer>(loop_);
        // The house gets no entry: its players share kHouseUserId, so one desk would overwrite
        // another.
        if (!s.house) deskOf_[s.info.userId] = t.deskId;
        if (!s.house && playingHook_) playingHook_(s.info.userId, true);
    }
    tables_[t.deskId] = std::move(owned);
    logLine("%sdesk %d in room %d: user %u (Black) and user %u (White)%s",
            friendGame ? "friend " : "", t.deskId, roomId,
            t.seats[0].info.userId, t.seats[1].info.userId, bIsHouse ? ", a house player" : "");
    return t;
}

// ---- Leaving and returning ----------------------------------------------------

void Referee::leave(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::RoomAndUserRequest request;
    if (!decodeRequest(c, protocol::kCmdLeaveTable, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdLeaveTable))
        return;
    uint32_t userId = s.userId;
    removeWaiting(userId);
    reply(c, protocol::kCmdLeftTable);
    // No running game: the user may still hold a seat at a friend table between games, which is
    // then freed.
    Table* t = tableOf(userId);
    if (!t) {
        friends_.leave(userId);
        return;
    }
    int32_t seat = seatOf(*t, userId);
    // Forgotten at once, so someone who leaves a public table can ask for a new game while this
    // one's result is still being written.
    deskOf_.erase(userId);
    // The ending is already decided, so leaving now does not turn it into an escape.
    if (t->finishing) {
        if (t->friendGame) t->seats[seat].present = false;  // and off the friend table after it
        return;
    }
    logLine("desk %d: user %u left the game", t->deskId, userId);
    escape(*t, seat);
}

// The caller has already removed the player from deskOf_. The absent mark must come before finish
// so that the later game-over message skips this seat; the seat still in play wins.
void Referee::escape(Table& t, int32_t seat) {
    t.seats[seat].present = false;  // nothing more is sent to the one who left
    finish(t, Ending{GameOverStruct::kLeft, 1 - seat, seat});
}

void Referee::dropped(uint32_t userId) {
    if (stopping_) return;
    removeWaiting(userId);
    Table* found = tableOf(userId);
    if (!found) {
        friends_.leave(userId);  // between games a friend table frees the seat
        return;
    }
    // The result is on its way, so no seat is held. At a friend table the absent mark makes
    // announce report the player as gone.
    if (found->finishing) {
        if (found->friendGame) found->seats[seatOf(*found, userId)].present = false;
        return;
    }
    Table& t = *found;
    int32_t seat = seatOf(t, userId);
    Seat& s = t.seats[seat];
    // A second drop changes nothing; without this test it would start the grace time afresh.
    if (!s.present) return;
    s.present = false;
    logLine("desk %d: user %u dropped; the seat is held", t.deskId, userId);
    toSeat(t, 1 - seat, protocol::kCmdPlayerCut, protocol::player_cut{userId});
    // Only the absent player's own clock stops. If the other is to move, that clock runs on, and
    // startTurn pauses the next turn should the seat still be empty then.
    if (t.game.seatToMove() == seat) pauseTurn(t);
    journal(t);
    holdSeat(t, seat);
}

void Referee::holdSeat(Table& t, int32_t seat) {
    Seat& s = t.seats[seat];
    // The number ties the handler to this absence. If the drop makes it 5, a return makes it 6,
    // and a handler that had already expired with 5 finds the difference and does nothing.
    uint64_t gen = ++s.graceGen;
    int32_t deskId = t.deskId;
    s.grace->expires_after(settings_.grace);
    s.grace->async_wait([this, deskId, seat, gen](const asio::error_code& ec) {
        if (ec || stopping_) return;
        auto it = tables_.find(deskId);
        if (it == tables_.end()) return;
        Table& t = *it->second;
        if (t.finishing || t.seats[seat].present || t.seats[seat].graceGen != gen) return;
        logLine("desk %d: user %u stayed away", deskId, t.seats[seat].info.userId);
        // As in leave, the user is freed before the game is ended as an escape.
        deskOf_.erase(t.seats[seat].info.userId);
        escape(t, seat);
    });
}

void Referee::loggedIn(Connection& c, uint32_t userId) {
    // Only tells the client that a game is waiting and where. The seat stays marked absent, and
    // its grace time runs on, until returnToTable.
    Table* t = tableOf(userId);
    if (!t || t->finishing) return;
    int32_t seat = seatOf(*t, userId);
    if (t->friendGame) {
        if (auto desk = friends_.deskInfo(t->deskId))
            reply(c, protocol::kCmdFriendTableInfo, *desk);
    }
    reply(c, protocol::kCmdUserState,
          protocol::user_state{userId, kHallGameId, t->roomId, protocol::user_state::kPlaying,
                               t->deskId, seat});
}

void Referee::returnToTable(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::ReturnRequest request;
    if (!decodeRequest(c, protocol::kCmdReturnToTable, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdReturnToTable))
        return;
    uint32_t userId = s.userId;
    Table* found = tableOf(userId);
    if (!found || found->finishing) {
        removeWaiting(userId);
        // The friend table is asked only when no game is found at all. While a game there is
        // finishing, announce still has to settle who stays, so the user just gets the empty
        // state.
        if (!found && friends_.returned(c, userId)) return;
        reply(c, protocol::kCmdUserState, protocol::user_state{userId, kHallGameId, 0, 0, 0, 0});
        return;
    }
    Table& t = *found;
    int32_t seat = seatOf(t, userId);
    Seat& me = t.seats[seat];
    // Remembered before the mark changes: the other player hears of a return only if the seat was
    // in fact empty.
    bool wasAway = !me.present;
    me.present = true;
    ++me.graceGen;
    me.grace->cancel();
    sessions_.enter(s, t.roomId);
    logLine("desk %d: user %u is back", t.deskId, userId);
    // The clock goes on with what was left: a player who dropped with 12 s to go gets 12 s. If the
    // turn began during the absence, a whole turn was kept.
    if (t.paused && t.game.seatToMove() == seat) armTurn(t, t.pausedLeft);
    // Journaled ahead of the sends below, so they wait for the state in which the player is back.
    journal(t);
    sendPlayers(t, seat);
    toSeat(t, seat, protocol::kCmdUserState,
           protocol::user_state{userId, kHallGameId, t.roomId, protocol::user_state::kPlaying,
                                t.deskId, seat});
    sendStation(t, seat);
    toSeat(t, seat, protocol::kCmdCallMove,
           protocol::CallMoveStruct{t.game.seatToMove(), secondsLeft(t)});
    const Seat& other = t.seats[1 - seat];
    // The station message carries no skin, so the opponent's is sent apart. A house player has
    // none to show.
    if (!other.house)
        toSeat(t, seat, protocol::kCmdPropUse,
               protocol::PropUseInfo{other.info.userId, 1 - seat, other.skin});
    if (wasAway) toSeat(t, 1 - seat, protocol::kCmdPlayerReCome, protocol::player_cut{userId});
}

// ---- At the table -----------------------------------------------------------

void Referee::tableMessage(Connection& c, Session& s, uint16_t command,
                           std::span<const uint8_t> afterHead) {
    Table* t = tableOf(s.userId);
    if (!t) {
        logLine("game #%llu user %u: %s at no table, dropped", idOf(c), s.userId,
                protocol::commandName(command));
        return;
    }
    int32_t seat = seatOf(*t, s.userId);
    protocol::RoutingPrefix route;
    std::span<const uint8_t> body;
    // The prefix must name this table and this user. Anything else is dropped, but a lost move is
    // answered with the board, so that the client does not keep a stone the server never placed.
    bool routed = protocol::splitRouted(afterHead, route, body);
    if (!routed || route.roomId != t->roomId || route.deskId != t->deskId ||
        route.userId != s.userId) {
        logLine(
            "game #%llu user %u: %s with a foreign routing prefix (room %d desk %d user %u),"
            " dropped",
            idOf(c), s.userId, protocol::commandName(command), route.roomId, route.deskId,
            route.userId);
        if (command == protocol::kCmdMove && !t->finishing) sendStation(*t, seat);
        return;
    }
    // One who dropped out is back at the table only through 0xC007.
    if (t->finishing || !t->seats[seat].present) return;
    switch (command) {
        case protocol::kCmdMove:
            move(*t, seat, body);
            break;
        case protocol::kCmdPullBack:
            askPullBack(*t, seat, body);
            break;
        case protocol::kCmdPullBackAnswer:
            answer(*t, seat, Ask::PullBack, body);
            break;
        case protocol::kCmdDraw:
            askDraw(*t, seat, body);
            break;
        case protocol::kCmdDrawAnswer:
            answer(*t, seat, Ask::Draw, body);
            break;
        case protocol::kCmdGiveUp:
            giveUp(*t, seat, body);
            break;
        case protocol::kCmdChat:
            chat(*t, seat, body);
            break;
        case protocol::kCmdPropUse:
            boardSkin(*t, seat, body);
            break;
        default:
            break;
    }
}

void Referee::move(Table& t, int32_t seat, std::span<const uint8_t> body) {
    protocol::MoveChessPieceStruct m;
    bool readable = protocol::decodeBody(body, m);
    // The stone code follows from the seat: 1 (Black) for seat 0 and 2 (White) for seat 1. The
    // turn itself is checked by place.
    if (!readable || m.seat != seat || m.stone != seat + 1) {
        logLine("desk %d: seat %d sent a move that is not its own, refused", t.deskId, seat);
        sendStation(t, seat);
        return;
    }
    MoveVerdict v = t.game.place(seat, m.x, m.y);
    if (refused(v)) {
        logLine("desk %d: seat %d move (%d, %d) refused", t.deskId, seat, m.x, m.y);
        // A refused move has left the game unchanged; the board goes back to the sender so that
        // both agree again.
        sendStation(t, seat);
        return;
    }
    journal(t);  // the echo goes out with the move in the journal
    // This must precede the next turn: were a take-back left open, agreeing to it later would
    // remove the newer stone instead of the asker's. The refusal also reaches the players ahead of
    // the move.
    if (t.pending != Ask::None) resolve(t, false);  // a move ends any open request
    toBoth(t, protocol::kCmdMoveMade, protocol::MoveChessPieceStruct{seat, m.x, m.y, seat + 1});
    if (v == MoveVerdict::Five) {
        finish(t, Ending{GameOverStruct::kOnBoard, seat, -1});
    } else if (v == MoveVerdict::FullBoard) {
        // Winner -1 stands for a draw.
        finish(t, Ending{GameOverStruct::kOnBoard, -1, -1});
    } else {
        startTurn(t, 1 - seat);
    }
}

// The house move is encoded as a message body, so it takes the same path and meets the same checks
// as a person's.
void Referee::play(Table& t, int32_t seat, int32_t x, int32_t y) {
    protocol::MoveChessPieceStruct m{seat, x, y, seat + 1};
    auto bytes = protocol::encodeBody(m);
    move(t, seat, bytes);
}

void Referee::askPullBack(Table& t, int32_t seat, std::span<const uint8_t> body) {
    protocol::RequestPullBack r;
    // A request out of place is dropped without an answer. Only one may be open at a time, of
    // either kind.
    if (!protocol::decodeBody(body, r) || r.seat != seat || t.pending != Ask::None ||
        !t.game.mayAskPullBack(seat))
        return;
    // Counted before the journal write, so a restart does not give the request back. The pending
    // state is set before the house branch because resolve reads it.
    t.game.countPullBack(seat);
    journal(t);
    t.pending = Ask::PullBack;
    t.pendingSeat = seat;
    toBoth(t, protocol::kCmdPullBack, protocol::RequestPullBack{seat});
    if (t.seats[1 - seat].house) {
        resolve(t, true);  // the house always lets a person take a move back
        return;
    }
    armAnswer(t);
}

void Referee::askDraw(Table& t, int32_t seat, std::span<const uint8_t> body) {
    protocol::RequestPullBack r;
    // Only the seat to move may offer, and its clock runs on meanwhile. If it moves before an
    // answer comes, move closes the offer as refused.
    if (!protocol::decodeBody(body, r) || r.seat != seat || t.pending != Ask::None ||
        !t.game.mayOfferDraw(seat))
        return;
    t.game.countDrawOffer(seat);
    journal(t);
    t.pending = Ask::Draw;
    t.pendingSeat = seat;
    toBoth(t, protocol::kCmdDraw, protocol::RequestPullBack{seat});
    if (t.seats[1 - seat].house) {
        resolve(t, false);  // the house plays on
        return;
    }
    armAnswer(t);
}

void Referee::armAnswer(Table& t) {
    // resolve and finish raise this number too, so a handler that expired just before an answer
    // came cannot refuse a later request.
    uint64_t gen = ++t.answerGen;
    int32_t deskId = t.deskId;
    t.answerTimer->expires_after(settings_.answer);
    t.answerTimer->async_wait([this, deskId, gen](const asio::error_code& ec) {
        if (ec || stopping_) return;
        auto it = tables_.find(deskId);
        if (it == tables_.end()) return;
        Table& t = *it->second;
        if (t.finishing || t.pending == Ask::None || t.answerGen != gen) return;
        resolve(t, false);  // no answer is a refusal
    });
}

void Referee::answer(Table& t, int32_t seat, Ask kind, std::span<const uint8_t> body) {
    protocol::RequestPullBackResult r;
    // The answer must fit the open request in kind and come from the other seat: if seat 0 asked,
    // only seat 1 passes, as 1 - 1 = 0. So nobody agrees to their own request.
    if (!protocol::decodeBody(body, r) || r.seat != seat || t.pending != kind ||
        t.pendingSeat != 1 - seat)
        return;
    resolve(t, r.agreed != 0);
}

void Referee::resolve(Table& t, bool agreed) {
    Ask kind = t.pending;
    int32_t asker = t.pendingSeat;
    // Cleared before anything follows, so the request is settled once. Kind and asker are copied
    // first because they are needed below.
    t.pending = Ask::None;
    t.pendingSeat = -1;
    ++t.answerGen;
    t.answerTimer->cancel();
    protocol::RequestPullBackResult result;
    result.seat = 1 - asker;
    result.agreed = agreed ? 1 : 0;
    if (kind == Ask::Draw) {
        toBoth(t, protocol::kCmdDrawAnswer, result);
        // An agreed draw has the same reason as an ending on the board, with no winner; announce
        // tells it from a five by that.
        if (agreed) finish(t, Ending{GameOverStruct::kOnBoard, -1, -1});
        return;
    }
    if (!agreed) {
        toBoth(t, protocol::kCmdPullBackAnswer, result);
        return;
    }
    Point removed = t.game.pullBack(asker);
    journal(t);
    // The stone that is now the last one, for the client to mark; (-1, -1) if the board is empty
    // again.
    Point previous = t.game.lastMove();
    result.x = removed.x;
    result.y = removed.y;
    result.previousX = previous.x;
    result.previousY = previous.y;
    toBoth(t, protocol::kCmdPullBackAnswer, result);
    // The asker gets a whole new turn, not the time left before. This also changes turnGen, so a
    // house think begun for the undone position is thrown away when it comes back.
    startTurn(t, asker);
}

void Referee::giveUp(Table& t, int32_t seat, std::span<const uint8_t> body) {
    protocol::RequestPullBack r;
    // Giving up does not depend on whose turn it is. With no escaper named, finish records it as a
    // plain loss.
    if (!protocol::decodeBody(body, r) || r.seat != seat || !t.game.mayGiveUp()) return;
    finish(t, Ending{GameOverStruct::kGaveUp, 1 - seat, -1});
}

void Referee::chat(Table& t, int32_t seat, std::span<const uint8_t> body) {
    protocol::GameChatStruct m;
    if (!protocol::decodeBody(body, m)) return;
    Seat& s = t.seats[seat];
    auto now = Clock::now();
    // The flag lets the first phrase through, when lastChat holds no real time yet. A phrase that
    // comes too soon is dropped without moving lastChat, so it does not lengthen the wait.
    if (s.chatted && now - s.lastChat < kChatInterval) return;
    s.chatted = true;
    s.lastChat = now;
    // The seat sent on is the server's own, not the one in the message.
    toBoth(t, protocol::kCmdChat, protocol::GameChatStruct{m.phrase, seat});
}

void Referee::boardSkin(Table& t, int32_t seat, std::span<const uint8_t> body) {
    protocol::PropUseInfo m;
    if (!protocol::decodeBody(body, m)) return;
    uint32_t userId = t.seats[seat].info.userId;
    int32_t skin = m.boardSkin;
    int32_t deskId = t.deskId;
    // Ownership is read from the store, so the table is looked up again by desk in the reply; it
    // may have closed meanwhile.
    store_.call<bool>(
        [userId, skin](Store& st) { return ownsBoardSkin(st, userId, skin); },
        [this, deskId, seat, userId, skin](bool owned) {
            auto it = tables_.find(deskId);
            if (stopping_ || it == tables_.end()) return;
            Table& t = *it->second;
            // A skin the user does not hold becomes 0, and the opponent is told that value. It is
            // kept for returnToTable to send again.
            t.seats[seat].skin = owned ? skin : 0;
            toSeat(t, 1 - seat, protocol::kCmdPropUse,
                   protocol::PropUseInfo{userId, seat, t.seats[seat].skin});
        });
}

// ---- Clocks -------------------------------------------------------------------

void Referee::startTurn(Table& t, int32_t seat) {
    t.paused = false;
    if (t.seats[seat].present || t.seats[seat].house) {
        armTurn(t, settings_.turn);
    } else {
        ++t.turnGen;  // an absent player's clock waits for the return
        t.paused = true;
        t.pausedLeft = settings_.turn;
    }
    toBoth(t, protocol::kCmdCallMove, protocol::CallMoveStruct{seat, wholeSeconds(settings_.turn)});
    // Last, because houseMove notes the turnGen that armTurn has just set.
    if (t.seats[seat].house) houseMove(t);
}

void Referee::armTurn(Table& t, Clock::duration left) {
    t.paused = false;
    // With a turn of 30 s, a wait begun at 0 ends at 30. A move at 10 puts the deadline at 40: the
    // wait is kept, and at 30 turnTimerDone starts another until 40.
    t.deadline = Clock::now() + left;
    ++t.turnGen;
    // A move moves the deadline on by a whole turn: the wait under way, which
    // ends before it, is left as it is and waits again when it ends. So a
    // move costs no timer cancel and re-arm, only a wait that ends too late
    // is replaced (a shorter turn after a restart or a return).
    if (t.turnWait == 0 || t.turnWaitEnds > t.deadline) waitForTurn(t, t.deadline);
}

void Referee::waitForTurn(Table& t, Clock::time_point at) {
    // The counter belongs to the referee, not the table, so numbers do not repeat between games. A
    // friend table uses its desk id again, and a late handler of its last game must not match the
    // next one.
    const uint64_t wait = ++lastTurnWait_;
    t.turnWait = wait;
    t.turnWaitEnds = at;
    int32_t deskId = t.deskId;
    t.turnTimer->expires_at(at);
    t.turnTimer->async_wait([this, deskId, wait](const asio::error_code& ec) {
        // Cancelled: replaced by a newer wait, the game over, or the table gone.
        if (!ec && !stopping_) turnTimerDone(deskId, wait);
    });
}

void Referee::turnTimerDone(int32_t deskId, uint64_t wait) {
    auto it = tables_.find(deskId);
    if (it == tables_.end()) return;
    Table& t = *it->second;
    if (t.turnWait != wait) return;  // an older wait that ended before its replacement
    // Zero says that no wait is under way, so the next armTurn starts one.
    t.turnWait = 0;
    // A paused clock waits for armTurn to set it going again.
    if (t.finishing || t.paused) return;
    if (Clock::now() < t.deadline) {
        waitForTurn(t, t.deadline);
        return;
    }
    // The seat to move loses on time. It is not named as escaper, so it records a loss.
    int32_t late = t.game.seatToMove();
    logLine("desk %d: seat %d ran out of time", deskId, late);
    finish(t, Ending{GameOverStruct::kTimeOut, 1 - late, -1});
}

void Referee::pauseTurn(Table& t) {
    if (t.paused) return;
    // Not below zero: the deadline may have passed with its handler still queued. The timer itself
    // runs on, and turnTimerDone ignores it while paused. The early return above keeps a second
    // pause from working with an old deadline.
    t.pausedLeft = std::max(Clock::duration::zero(), t.deadline - Clock::now());
    t.paused = true;
    ++t.turnGen;
}

void Referee::houseMove(Table& t) {
    ThinkJob job;
    // A copy, since the think runs on another thread while the game may change here.
    std::memcpy(job.cells, t.game.cells(), sizeof job.cells);
    int32_t houseSeat = t.game.seatToMove();
    job.houseCell = houseSeat == 0 ? kBlackCell : kWhiteCell;
    job.last = t.game.lastMove();
    job.level = t.houseLevel;
    int32_t deskId = t.deskId;
    uint64_t gen = t.turnGen;
    auto started = Clock::now();
    // The table, while its turn is still the one the think began for (no
    // take-back, no end since).
    auto sameTurn = [this, deskId, gen, houseSeat]() -> Table* {
        auto it = tables_.find(deskId);
        if (stopping_ || it == tables_.end()) return nullptr;
        Table& t = *it->second;
        if (t.finishing || t.turnGen != gen || t.game.seatToMove() != houseSeat) return nullptr;
        return &t;
    };
    thinker_.think(job, [this, sameTurn, started, houseSeat](Point p) {
        Table* t = sameTurn();
        if (!t) return;
        // The time already spent thinking counts: if the shortest think were 1000 ms and the
        // engine took 300, the move would wait another 700.
        auto wait = kHouseShortestThink - (Clock::now() - started);
        if (wait <= Clock::duration::zero()) {
            play(*t, houseSeat, p.x, p.y);
            return;
        }
        // A reply faster than this would race the other player's screen.
        t->houseTimer->expires_after(wait);
        t->houseTimer->async_wait([this, sameTurn, houseSeat, p](const asio::error_code& ec) {
            if (ec) return;
            // Asked again after the delay, as a take-back or the end of the game can come in
            // between.
            if (Table* t = sameTurn()) play(*t, houseSeat, p.x, p.y);
        });
    });
}

// ---- The end ------------------------------------------------------------------

void Referee::finish(Table& t, Ending ending) {
    // From here on messages, timers and thinks for this game are turned away, while the table
    // stands until announce has sent the result.
    t.finishing = true;
    t.game.end();
    ++t.turnGen;
    ++t.answerGen;
    t.turnTimer->cancel();
    t.answerTimer->cancel();
    t.houseTimer->cancel();
    // Nobody can be counted as staying away any more. The numbers are raised as well as the timers
    // cancelled, for handlers that are already queued.
    for (Seat& s : t.seats) {
        ++s.graceGen;
        s.grace->cancel();
    }
    int32_t deskId = t.deskId;
    // What the players were sent waits for this write too, so the last
    // move's echo goes out with its game's end committed.
    uint64_t write = journalEnd(t);
    if (t.friendGame && !settings_.journal) {
        // Nothing to record and no row to remove: the result goes out on the
        // loop's next turn, as after a store write.
        asio::post(loop_, [this, deskId, ending] {
            if (!stopping_) announce(deskId, ending, {});
        });
        return;
    }
    if (t.friendGame) {
        // Nothing to record: the game's journal row goes with the next
        // journal write, then the result goes out.
        journalEnding(JournalEnd{deskId, write, ending, ResultKey{deskId, t.gameNumber}, false, {}});
        return;
    }
    RoomPoints points = pointsForLevel(t.level);
    std::vector<GameOutcome> outcomes;
    // One outcome for each person, in seat order; announce relies on that order to match them up
    // again.
    for (int32_t seat = 0; seat < 2; ++seat) {
        if (t.seats[seat].house) continue;
        GameOutcome o;
        o.userId = t.seats[seat].info.userId;
        // The order of the tests matters: an escaper is also a loser and must be caught first. If
        // seat 1 leaves, the winner is 0 and the escaper 1, so seat 0 gets Win and seat 1 Escape;
        // on a timeout there is no escaper and seat 1 gets Loss.
        if (ending.winner < 0) {
            o.result = GameResult::Draw;
            o.change = points.draw;
        } else if (ending.winner == seat) {
            o.result = GameResult::Win;
            o.change = points.win;
        } else if (ending.escaper == seat) {
            o.result = GameResult::Escape;
            o.change = points.escape;
        } else {
            o.result = GameResult::Loss;
            o.change = points.loss;
        }
        outcomes.push_back(o);
    }
    // The result is committed before either player hears of it, and with
    // it the game leaves the journal: a restart neither plays it again nor
    // records it twice (its key is the desk and the desk's game number).
    // It goes with the next journal write, in its transaction, so the last
    // move's echo does not wait behind other store work and the games that
    // end together cost one commit.
    ResultKey key{deskId, t.gameNumber};
    if (settings_.journal) {
        journalEnding(JournalEnd{deskId, write, ending, key, true, std::move(outcomes)});
        return;
    }
    // The key is kept with the journal off too: it costs one row per game.
    // Off, the result takes the store's ordinary lane, as there are no
    // journal writes for it to keep behind.
    store_.call<std::vector<RecordedOutcome>>(
        [outcomes, key](Store& st) {
            return st.recordResult(kHallGameId, outcomes, kPointsFloor, key);
        },
        [this, deskId, ending](std::vector<RecordedOutcome> recorded) {
            if (!stopping_) announce(deskId, ending, std::move(recorded));
        });
}

void Referee::announce(int32_t deskId, Ending ending, std::vector<RecordedOutcome> recorded) {
    auto it = tables_.find(deskId);
    if (it == tables_.end()) return;
    Table& t = *it->second;
    GameOverStruct over;
    over.reason = ending.reason;
    // Only a win on the board has a line to show. Full boards and agreed draws share the reason
    // but have winner -1.
    if (ending.reason == GameOverStruct::kOnBoard && ending.winner >= 0) {
        over.five = 1;
        for (size_t i = 0; i < 5; ++i) {
            over.fiveX[i] = t.game.five()[i].x;
            over.fiveY[i] = t.game.five()[i].y;
        }
    }
    // The players still hear that the game is over; the changes just keep their defaults.
    if (recorded.empty() && !t.friendGame)
        logLine("desk %d: the store failed to record the result", deskId);
    // Counts people, not seats: with the house in seat 0, the person in seat 1 takes recorded[0].
    size_t next = 0;
    std::array<std::optional<Account>, 2> after;
    for (int32_t seat = 0; seat < 2; ++seat) {
        if (t.seats[seat].house) continue;
        if (next < recorded.size()) {
            // What the store says it applied is sent, not the change finish asked for.
            over.change[seat] = recorded[next].applied;
            after[seat] = recorded[next].account;
        }
        ++next;
    }
    logLine("desk %d: game over, reason %d, winner seat %d, changes %lld / %lld", deskId,
            ending.reason, ending.winner, static_cast<long long>(over.change[0]),
            static_cast<long long>(over.change[1]));
    toBoth(t, protocol::kCmdGameOver, over);
    for (int32_t seat = 0; seat < 2; ++seat) {
        if (!after[seat]) continue;
        // Also to one who left: the lobby shows the new points.
        uint32_t userId = t.seats[seat].info.userId;
        // Goes straight to the connection, since toSeat would skip a seat marked absent.
        if (auto c = sessions_.connectionOf(userId))
            reply(*c, protocol::kCmdCurrencyPush,
                  currencyUpdate(userId, kHallGameId, after[seat], 0));
    }
    if (t.friendGame) {
        // The friend table stays; whoever left or stayed away leaves it too.
        std::vector<uint32_t> gone;
        // Collected before close, which destroys the seats.
        for (const Seat& s : t.seats)
            if (!s.present) gone.push_back(s.info.userId);
        close(t);
        // Comes after close because the friend table's next game uses the same desk id; closing
        // afterwards would remove the new game.
        friends_.gameOver(deskId, gone);
        return;
    }
    // Tells the player who stayed that the other seat is empty. It must go out before close, while
    // the table still exists.
    if (ending.escaper >= 0)
        toSeat(t, 1 - ending.escaper, protocol::kCmdUserUp,
               protocol::UserIdBody{t.seats[ending.escaper].info.userId});
    close(t);
}

void Referee::close(Table& t) {
    for (const Seat& s : t.seats) {
        if (s.house) continue;
        auto d = deskOf_.find(s.info.userId);
        // Someone who left early may already sit at another desk, and that newer entry must stay.
        if (d != deskOf_.end() && d->second == t.deskId) deskOf_.erase(d);
        if (playingHook_) playingHook_(s.info.userId, false);
    }
    tables_.erase(t.deskId);  // `t` is gone from here on
}

}  // namespace server
