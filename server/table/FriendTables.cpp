/*
 * Keeps the friend tables: two-seat desks that a user opens and another joins with a six-digit
 * code, where the same pair can play several games. A create or join first asks the referee for
 * the player's info, and a create then draws a code; because these answers come later, the
 * callbacks check connection, session and seat again before they change anything. Three maps must
 * agree: tables_ by desk id, byCode_ from code to desk and deskOf_ from user to desk. When both
 * players are ready, start hands the desk to the referee, and messages are ignored here until
 * gameOver. A table lives while one seat is taken, and vacate closes it with the last player.
 */
#include "table/FriendTables.h"

#include <algorithm>
#include <cstdio>

#include "core/Connection.h"
#include "core/Log.h"
#include "front/Replies.h"
#include "hall/HallRules.h"
#include "protocol/Commands.h"
#include "protocol/MessageHead.h"
#include "protocol/Session.h"
#include "store/StoreThread.h"
#include "table/Referee.h"

namespace server {
namespace {

// The digit count, the number of values and the format in newCode belong together: six digits give
// the values 0 to 999999, and the buffer has one more byte for the terminating zero.
constexpr int kCodeDigits = 6;
constexpr int kCodeValues = 1000000;
constexpr int kCodeTries = 8;  // codes drawn before a create fails, when other servers hold them

// An id that findRoom does not know counts as no friend room, so an unknown room in a request is
// refused like one of the wrong type.
bool isFriendRoom(int32_t roomId) {
    const RoomRule* room = findRoom(roomId);
    return room && room->type == kFriendRoomType;
}

// Only answers the client. Refusals that joinHook_ must hear of as well go through refuse.
void refuseJoin(Connection& c, uint8_t result) {
    protocol::FriendDeskRefused refused;
    refused.result = result;
    reply(c, protocol::kCmdFriendTableNotJoined, refused);
}

}  // namespace

// The referee, the store thread and the sessions are held by reference and must outlive this
// object. Callbacks given to them capture this, so the object must also still exist when they run.
FriendTables::FriendTables(Referee& referee, StoreThread& store, Sessions& sessions)
    : referee_(referee), store_(store), sessions_(sessions), rng_(std::random_device{}()) {}

// The maps refer to one another by desk id and user id, so they are emptied together. Nobody is
// sent a message.
void FriendTables::shutdown() {
    tables_.clear();
    byCode_.clear();
    deskOf_.clear();
}

// ---- Lookups ------------------------------------------------------------------

FriendTables::Table* FriendTables::tableOf(uint32_t userId) {
    // Two steps, user to desk and desk to table; null when either is missing. The pointer is good
    // only until the table closes, which vacate can do.
    auto d = deskOf_.find(userId);
    if (d == deskOf_.end()) return nullptr;
    auto t = tables_.find(d->second);
    return t == tables_.end() ? nullptr : t->second.get();
}

// The seat is searched by user id and not remembered, because start may swap the two places. An
// empty place never matches, even if its info holds the same id; -1 means the user is not at this
// table.
int32_t FriendTables::placeOf(const Table& t, uint32_t userId) const {
    for (int32_t place = 0; place < 2; ++place)
        if (t.places[place].taken && t.places[place].info.userId == userId) return place;
    return -1;
}

// A user may have one seat or one request under way, at a friend table or in a game of the
// referee. A callback must therefore take its own user out of asking_ before it calls this, or it
// would refuse itself.
bool FriendTables::mayTakeSeat(uint32_t userId) const {
    return !seated(userId) && !asking(userId) && !referee_.playing(userId);
}

// Leading zeros are part of the code: a drawn 42 becomes "000042". A code in use at a table here
// is drawn again; tables of other servers are not known to this check.
std::string FriendTables::newCode() {
    std::uniform_int_distribution<int> digits(0, kCodeValues - 1);
    for (;;) {
        char code[kCodeDigits + 1];
        std::snprintf(code, sizeof code, "%06d", digits(rng_));
        if (!byCode_.count(code)) return code;
    }
}

std::optional<protocol::_friend_desk_rsp> FriendTables::deskInfo(int32_t deskId) const {
    auto it = tables_.find(deskId);
    if (it == tables_.end()) return std::nullopt;
    const Table& t = *it->second;
    return protocol::_friend_desk_rsp{t.roomId, t.deskId, t.ownerId, t.code};
}

// `full` is written only when a table is found; without one it keeps the caller's value.
std::optional<protocol::_friend_desk_rsp> FriendTables::tableOfUser(uint32_t userId,
                                                                    bool& full) const {
    auto d = deskOf_.find(userId);
    if (d == deskOf_.end()) return std::nullopt;
    auto t = tables_.find(d->second);
    if (t == tables_.end()) return std::nullopt;
    full = t->second->places[0].taken && t->second->places[1].taken;
    return deskInfo(d->second);
}

// ---- Sending ------------------------------------------------------------------

void FriendTables::toPlace(const Table& t, int32_t place, std::span<const uint8_t> payload) {
    // An empty place or a user without a connection is skipped silently, so callers need not check
    // whether the other side is there.
    if (!t.places[place].taken) return;
    if (auto c = sessions_.connectionOf(t.places[place].info.userId)) c->send(payload);
}

template <class T>
void FriendTables::toBoth(const Table& t, uint16_t command, const T& body) {
    // The message is built once and the same bytes go to both places, the sender's own included.
    auto payload = protocol::makeMessage(command, body);
    toPlace(t, 0, payload);
    toPlace(t, 1, payload);
}

// Every refused join that names a code ends here, so that joinHook_ learns the outcome together
// with the client. A join that succeeds reports 0 to the hook instead.
void FriendTables::refuse(Connection& c, uint32_t userId, const std::string& code, int32_t deskId,
                          uint8_t result) {
    refuseJoin(c, result);
    if (joinHook_) joinHook_(userId, code, deskId, result);
}

// One head followed by both players' infos in seat order, the same bytes for each. Called once
// both places are filled, as an empty place would be written too.
void FriendTables::sendPlayers(const Table& t) {
    protocol::ByteWriter w(protocol::kHeadBytes + 2 * protocol::player_info::kBytes);
    protocol::encode(w, protocol::message_head{1, 1, protocol::kCmdPairDone});
    for (const Place& p : t.places) protocol::encode(w, p.info);
    toPlace(t, 0, w.data());
    toPlace(t, 1, w.data());
}

// ---- Creating and joining -----------------------------------------------------

void FriendTables::create(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::FriendTableCreate request;
    if (!decodeRequest(c, protocol::kCmdCreateFriendTable, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdCreateFriendTable))
        return;
    const uint32_t userId = s.userId;
    if (request.gameId != kHallGameId || !isFriendRoom(request.roomId) || !mayTakeSeat(userId)) {
        logLine("game #%llu user %u: friend table in room %d not created", idOf(c), userId,
                request.roomId);
        reply(c, protocol::kCmdFriendTableNotCreated);
        return;
    }
    // Marks the user as busy until the code has arrived, so a second create or join sent meanwhile
    // is refused by mayTakeSeat. Each way out of the callbacks has to erase the mark, or the user
    // could never sit down again.
    asking_.insert(userId);
    // Held weakly, so a waiting request does not keep a closed connection alive.
    std::weak_ptr<Connection> peer = c.weak_from_this();
    const int32_t roomId = request.roomId;
    referee_.lookUpPlayer(userId, [this, peer, userId, roomId](protocol::player_info info) {
        auto c = peer.lock();
        Session* s = c && c->open() ? sessions_.find(*c) : nullptr;
        // The connection may have closed, or its session may belong to another user by now; then
        // there is nobody to answer.
        if (!s || s->userId != userId) {
            asking_.erase(userId);
            return;
        }
        // Still asking while the code is drawn, so no second table starts.
        drawCode(kCodeTries, [this, peer, userId, roomId,
                              info = std::move(info)](std::optional<std::string> code) mutable {
            // Erased before mayTakeSeat is asked below, which refuses anyone still asking.
            asking_.erase(userId);
            auto c = peer.lock();
            Session* s = c && c->open() ? sessions_.find(*c) : nullptr;
            if (!s || s->userId != userId || !code || !mayTakeSeat(userId)) {
                // A code was drawn but no table will use it, so it is given back, as vacate does
                // with the code of a closed table.
                if (code && release_) release_(*code);
                if (s && s->userId == userId) reply(*c, protocol::kCmdFriendTableNotCreated);
                return;
            }
            // The table is filled in through `t`, which stays valid when the pointer moves into
            // the map, since the Table itself does not move.
            auto owned = std::make_unique<Table>();
            Table& t = *owned;
            t.deskId = referee_.newDeskId();
            t.roomId = roomId;
            t.ownerId = userId;
            t.code = *code;
            // The looked-up info gets this desk and seat 0 before it is copied into the place, so
            // the stored copy and the kCmdUserSit reply below say the same.
            info.deskId = t.deskId;
            info.seat = 0;
            t.places[0] = Place{true, false, info};
            byCode_[t.code] = t.deskId;
            deskOf_[userId] = t.deskId;
            // Must come before the replies: deskInfo looks the table up in tables_, and its result
            // is dereferenced there.
            tables_[t.deskId] = std::move(owned);
            s->roomId = roomId;  // out of any public room's pairing line
            logLine("friend desk %d (code %s) created by user %u", t.deskId, t.code.c_str(),
                    userId);
            reply(*c, protocol::kCmdFriendTableCreated, *deskInfo(t.deskId));
            reply(*c, protocol::kCmdUserSit, info);
        });
    });
}

void FriendTables::join(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::FriendTableJoin request;
    if (!decodeRequest(c, protocol::kCmdJoinFriendTable, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdJoinFriendTable))
        return;
    const uint32_t userId = s.userId;
    // A code unknown here may belong to a table on another server. With elsewhere_ set and a valid
    // game and room, the request is passed on; otherwise it is refused as no such table.
    auto code = byCode_.find(request.code);
    if (code == byCode_.end() && elsewhere_ && request.gameId == kHallGameId &&
        isFriendRoom(request.roomId)) {
        joinElsewhere(c, userId, request.code);
        return;
    }
    if (request.gameId != kHallGameId || !isFriendRoom(request.roomId) || code == byCode_.end()) {
        logLine("game #%llu user %u: no friend table with that code", idOf(c), userId);
        refuse(c, userId, request.code, 0, protocol::FriendDeskRefused::kNoSuchTable);
        return;
    }
    // A seat held anywhere, this table's own included, leaves no place here.
    const Table& found = *tables_.at(code->second);
    // Whoever is already seated, asking or playing gets the same answer as for a full table. The
    // lookup with at relies on each code in byCode_ having its table.
    if (!mayTakeSeat(userId) || (found.places[0].taken && found.places[1].taken)) {
        refuse(c, userId, request.code, found.deskId, protocol::FriendDeskRefused::kFull);
        return;
    }
    asking_.insert(userId);
    std::weak_ptr<Connection> peer = c.weak_from_this();
    // The desk id and the code are captured by value, because the table and the map entry may be
    // gone when the answer comes.
    referee_.lookUpPlayer(userId, [this, peer, userId, deskId = code->second,
                                   wanted = request.code](protocol::player_info info) {
        asking_.erase(userId);
        auto c = peer.lock();
        Session* s = c && c->open() ? sessions_.find(*c) : nullptr;
        if (!s || s->userId != userId) return;
        // The table is looked up again and its code compared, so the user sits down only at the
        // table the code was given for.
        auto it = tables_.find(deskId);
        if (it == tables_.end() || it->second->code != wanted) {
            // closed meanwhile
            refuse(*c, userId, wanted, 0, protocol::FriendDeskRefused::kNoSuchTable);
            return;
        }
        Table& t = *it->second;
        // Checked a second time: two users may have asked for the last place at once, and the one
        // whose lookup is answered first gets it.
        if (!mayTakeSeat(userId) || (t.places[0].taken && t.places[1].taken)) {
            refuse(*c, userId, wanted, t.deskId, protocol::FriendDeskRefused::kFull);
            return;
        }
        s->roomId = t.roomId;
        seatJoiner(t, *c, std::move(info));
        if (joinHook_) joinHook_(userId, wanted, deskId, 0);
    });
}

// Needs one place taken and one free, which the caller has checked. The free one can be place 0:
// if the player there left, the one who stays keeps place 1 and the joiner gets 0.
void FriendTables::seatJoiner(Table& t, Connection& c, protocol::player_info info) {
    const int32_t place = t.places[0].taken ? 1 : 0;
    const int32_t other = 1 - place;
    info.deskId = t.deskId;
    info.seat = place;
    t.places[place] = Place{true, false, info};
    deskOf_[info.userId] = t.deskId;
    logLine("friend desk %d: user %u joined", t.deskId, info.userId);
    // The joiner hears of the table first, then of the own seat, then of the player already there;
    // the other is told of the joiner. Last, both get the full list of players.
    protocol::FriendDeskJoined joined;
    joined.desk = *deskInfo(t.deskId);
    reply(c, protocol::kCmdFriendTableJoined, joined);
    reply(c, protocol::kCmdUserSit, info);
    protocol::ByteWriter others(protocol::kHeadBytes + protocol::player_info::kBytes);
    protocol::encode(others, protocol::message_head{1, 1, protocol::kCmdOtherPlayers});
    protocol::encode(others, t.places[other].info);
    toPlace(t, place, others.data());
    toPlace(t, other, protocol::makeMessage(protocol::kCmdUserSit, info));
    sendPlayers(t);
}

// ---- Between games ------------------------------------------------------------

void FriendTables::tableMessage(Connection& c, Session& s, uint16_t command,
                                std::span<const uint8_t> afterHead) {
    // The table comes from the session's user and not from the message. The routing prefix is then
    // only compared with it, so a message cannot reach a table where its sender does not sit.
    Table* t = tableOf(s.userId);
    if (!t) {
        logLine("game #%llu user %u: %s at no table, dropped", idOf(c), s.userId,
                protocol::commandName(command));
        return;
    }
    protocol::RoutingPrefix route;
    std::span<const uint8_t> body;
    if (!protocol::splitRouted(afterHead, route, body) || route.roomId != t->roomId ||
        route.deskId != t->deskId || route.userId != s.userId) {
        logLine("game #%llu user %u: %s with a foreign routing prefix, dropped", idOf(c), s.userId,
                protocol::commandName(command));
        return;
    }
    if (t->playing) return;  // the game's messages are the referee's
    const int32_t place = placeOf(*t, s.userId);
    if (command == protocol::kCmdPrepare) prepare(*t, place, body);
    if (command == protocol::kCmdPropUse) boardSkin(*t, place, body);
}

// A ready value of 0 takes the readiness back. Both players are told before the check, so the last
// one's readiness is announced before the game starts.
void FriendTables::prepare(Table& t, int32_t place, std::span<const uint8_t> body) {
    protocol::PrepareRequest request;
    if (!protocol::decodeBody(body, request)) return;
    Place& p = t.places[place];
    p.ready = request.ready != 0;
    toBoth(t, protocol::kCmdUserPrepare,
           protocol::UserPrepare{p.info.userId, place, static_cast<uint8_t>(p.ready ? 1 : 0)});
    const bool everyone = std::all_of(t.places.begin(), t.places.end(),
                                      [](const Place& q) { return q.taken && q.ready; });
    if (everyone) start(t);
}

// Whether the user owns the skin is asked on the store thread, and the answer returns to the event
// loop. The first function therefore gets plain values only and touches no table.
void FriendTables::boardSkin(Table& t, int32_t place, std::span<const uint8_t> body) {
    protocol::PropUseInfo m;
    if (!protocol::decodeBody(body, m)) return;
    const uint32_t userId = t.places[place].info.userId;
    const int32_t skin = m.boardSkin;
    const int32_t deskId = t.deskId;
    store_.call<bool>(
        [userId, skin](Store& st) { return ownsBoardSkin(st, userId, skin); },
        [this, deskId, userId, skin](bool owned) {
            // Table and place are found afresh, since the table may have closed, the user may have
            // left or start may have swapped the places meanwhile.
            auto it = tables_.find(deskId);
            if (it == tables_.end()) return;
            const Table& t = *it->second;
            const int32_t from = placeOf(t, userId);
            if (from < 0) return;
            // Only the opponent is told. A skin the user does not own is passed on as 0.
            toPlace(t, 1 - from,
                    protocol::makeMessage(protocol::kCmdPropUse,
                                          protocol::PropUseInfo{userId, from, owned ? skin : 0}));
        });
}

// Place 0 plays Black. If user 7 was Black at place 0 against user 9, the next start swaps them: 9
// gets place 0 and Black, and lastBlack becomes 9, so the game after that swaps back.
void FriendTables::start(Table& t) {
    // The colours change from game to game: whoever played Black last plays White.
    if (t.places[0].info.userId == t.lastBlack) std::swap(t.places[0], t.places[1]);
    // After a swap the seat stored in each info must follow its place. Readiness is cleared so
    // that the next game needs both players to prepare again.
    for (int32_t place = 0; place < 2; ++place) {
        t.places[place].ready = false;
        t.places[place].info.seat = place;
    }
    t.lastBlack = t.places[0].info.userId;
    t.playing = true;
    // Counted before the call, so the referee gets the number of the game now starting.
    ++t.games;
    logLine("friend desk %d: a game starts, user %u (Black) and user %u (White)", t.deskId,
            t.places[0].info.userId, t.places[1].info.userId);
    referee_.openFriendGame(t.deskId, t.roomId, {t.places[0].info, t.places[1].info}, t.games);
}

// `gone` are the players who do not stay for another game. With both in it, the first call of
// vacate leaves one player and the second closes the table, so the table is looked up anew for
// each.
void FriendTables::gameOver(int32_t deskId, const std::vector<uint32_t>& gone) {
    auto it = tables_.find(deskId);
    if (it == tables_.end()) return;
    Table& t = *it->second;
    t.playing = false;
    for (uint32_t userId : gone) {
        auto found = tables_.find(deskId);
        if (found == tables_.end()) return;  // the last one went and the table with them
        vacate(*found->second, userId);
    }
}

// Sets a table up again with its game already running. All conflicts are checked first: if the
// desk, the code or either player is in use, nothing is changed and the result is false.
bool FriendTables::restore(int32_t deskId, int32_t roomId, const std::string& code,
                           uint32_t ownerId, const std::array<protocol::player_info, 2>& seats,
                           int32_t games) {
    if (tables_.count(deskId) || byCode_.count(code) || seated(seats[0].userId) ||
        seated(seats[1].userId))
        return false;
    auto t = std::make_unique<Table>();
    t->deskId = deskId;
    t->roomId = roomId;
    t->code = code;
    // The owner must be one of the two seated: an id that is not that of seat 1 makes seat 0 the
    // owner.
    t->ownerId = ownerId == seats[1].userId ? ownerId : seats[0].userId;
    for (int32_t place = 0; place < 2; ++place) {
        t->places[place].taken = true;
        t->places[place].info = seats[place];
        t->places[place].info.deskId = deskId;
        t->places[place].info.seat = place;
        deskOf_[seats[place].userId] = deskId;
    }
    t->playing = true;
    // Seat 0 counts as Black of the running game, so the next start changes the colours. With
    // `games` restored as 3, that start opens game 4.
    t->lastBlack = seats[0].userId;
    t->games = games;
    byCode_[code] = deskId;
    tables_[deskId] = std::move(t);
    return true;
}

// ---- Leaving --------------------------------------------------------------------

void FriendTables::leave(uint32_t userId) {
    if (Table* t = tableOf(userId)) vacate(*t, userId);
}

// Reports the seat while it is still held, then gives it up; after vacate, desk and place could no
// longer be read. False means the user had no seat and nothing was sent.
bool FriendTables::returned(Connection& c, uint32_t userId) {
    Table* t = tableOf(userId);
    if (!t) return false;
    const int32_t place = placeOf(*t, userId);
    reply(c, protocol::kCmdUserState,
          protocol::user_state{userId, kHallGameId, t->roomId, protocol::user_state::kSeated,
                               t->deskId, place});
    vacate(*t, userId);
    return true;
}

// Frees the place, and closes the table if the other place is empty too. Callers must not use
// their reference afterwards without a new lookup.
void FriendTables::vacate(Table& t, uint32_t userId) {
    const int32_t place = placeOf(t, userId);
    if (place < 0) return;
    deskOf_.erase(userId);
    t.places[place] = Place{};
    Place& other = t.places[1 - place];
    logLine("friend desk %d: user %u left", t.deskId, userId);
    if (other.taken) {
        // Whoever stays owns the table now.
        if (t.ownerId == userId) t.ownerId = other.info.userId;
        toPlace(t, 1 - place,
                protocol::makeMessage(protocol::kCmdUserUp, protocol::UserIdBody{userId}));
        return;
    }
    logLine("friend desk %d (code %s) closed", t.deskId, t.code.c_str());
    // The code is read from `t` for the map and for release_, so both come before the erase that
    // destroys the table.
    byCode_.erase(t.code);
    if (release_) release_(t.code);
    tables_.erase(t.deskId);  // `t` is gone from here on
}

}  // namespace server
