/*
 * Answers heartbeats and logins itself and offers every other command of a logged-in connection to
 * hall_, friends_ and referee_ in turn. A login runs from login() through the store thread back to
 * accept(), which binds the session that the handlers then share through sessions_. Log-out and
 * close both unbind that session and post userGone() to the loop, so the referee and the friend
 * system hear of a departure only once sessions_ no longer holds it.
 */
#include "front/FrontDoor.h"

#include "core/Log.h"
#include "front/Replies.h"
#include "hall/HallRules.h"
#include "protocol/Commands.h"
#include "protocol/MessageHead.h"
#include "protocol/Session.h"
#include "store/StoreThread.h"

namespace server {
namespace {

constexpr const char* kSharedDeviceId = "00000000-0000-0000-0000-000000000000";

// The refusal a request past the rate is answered with: the empty-bodied
// failure reply of its own exchange, or 0 when it has none.
uint16_t refusalFor(uint16_t command) {
    switch (command) {
        case protocol::kCmdLogin:
            return protocol::kCmdLoginRefused2;  // "could not be served"
        case protocol::kCmdChangeNickname:
            return protocol::kCmdNicknameRefused;
        case protocol::kCmdBuyProp:
            return protocol::kCmdPropRefused;
        case protocol::kCmdEnterRoom:
            return protocol::kCmdRoomRefused;
        case protocol::kCmdCreateFriendTable:
            return protocol::kCmdFriendTableNotCreated;
        case protocol::kCmdFriendAdd:
            return protocol::kCmdFriendAddRefused;
        case protocol::kCmdFriendAnswer:
            return protocol::kCmdFriendAnswerFull;
        case protocol::kCmdFriendDelete:
            return protocol::kCmdFriendDeleteRefused;
        case protocol::kCmdFriendRemark:
            return protocol::kCmdFriendRemarkRefused;
        default:
            return 0;
    }
}

}  // namespace

// Members are built in the order the header declares them, so sessions_ exists before hall_,
// friends_ and referee_ take it. The hooks are set in the body because they need both friends_ and
// referee_ to exist.
FrontDoor::FrontDoor(asio::io_context& loop, StoreThread& store, const ForbiddenWords& words,
                     std::string contact, const TableSettings& tables)
    : store_(store),
      contact_(std::move(contact)),
      hall_(store, sessions_, words),
      friends_(store, sessions_, words),
      referee_(loop, store, sessions_, tables),
      loop_(loop) {
    referee_.setPlayingHook(
        [this](uint32_t userId, bool inGame) { friends_.playing(userId, inGame); });
    // Invitations name a friend table and are answered by joining it.
    FriendTables& friendTables = referee_.friendTables();
    friends_.setTables([&friendTables](uint32_t userId, bool& full) {
        return friendTables.tableOfUser(userId, full);
    });
    friendTables.setJoinHook(
        [this](uint32_t userId, const std::string& code, int32_t deskId, uint8_t result) {
            friends_.joinedTable(userId, code, deskId, result);
        });
}

void FrontDoor::onPayload(Connection& c, std::span<const uint8_t> payload) {
    protocol::message_head head;
    std::span<const uint8_t> body;
    protocol::splitPayload(payload, head, body);  // a payload always holds a head
    if (head.command == protocol::kCmdHeartbeat) {
        reply(c, protocol::kCmdHeartbeat);
        return;
    }
    if (head.command == protocol::kCmdLogin) {
        login(c, body);
        return;
    }
    Session* s = sessions_.find(c);
    if (!s) {
        logLine("game #%llu refused %s before login", idOf(c), protocol::commandName(head.command));
        c.close(CloseReason::Refused);
        return;
    }
    if (head.command == protocol::kCmdLogout) {
        logout(c, *s, body);
        return;
    }
    // The first handler to return true ends the search, so a later one sees only what the earlier
    // ones declined. A command that none claims is logged and the connection stays open.
    if (!hall_.handle(c, *s, head.command, body) && !friends_.handle(c, *s, head.command, body) &&
        !referee_.handle(c, *s, head.command, body))
        logLine("game #%llu ignored %s (command 0x%04X)", idOf(c),
                protocol::commandName(head.command), head.command);
}

void FrontDoor::onRefused(Connection& c, std::span<const uint8_t> payload) {
    protocol::message_head head;
    std::span<const uint8_t> body;
    protocol::splitPayload(payload, head, body);
    // Before login only a login has an answer; anything else closes as usual.
    if (!sessions_.find(c) && head.command != protocol::kCmdLogin &&
        head.command != protocol::kCmdHeartbeat) {
        onPayload(c, payload);
        return;
    }
    // A 0 means nothing is sent: a heartbeat past the rate gets silence, while a login gets
    // kCmdLoginRefused2.
    if (uint16_t refusal = refusalFor(head.command)) reply(c, refusal);
}

void FrontDoor::onClosed(Connection& c) {
    // The id is passed on before unbind erases the session `s` points at. After a log-out no
    // session is found here, so the departure is not reported twice.
    if (Session* s = sessions_.find(c)) userGone(s->userId);
    sessions_.unbind(c);
    friends_.closed(c);
}

// The id is captured by value, since the session is gone when the task runs. If user 7 moves from
// connection 10 to 12, the task posted for 10 finds 12 through connectionOf(7), and friends_ is
// not told of a log-out.
void FrontDoor::userGone(uint32_t userId) {
    // After the close or log-out has run its course, so the referee never
    // works inside a connection's own close.
    asio::post(loop_, [this, userId] {
        referee_.dropped(userId);
        // A second login may have come in meanwhile: then the user is online still.
        if (!sessions_.connectionOf(userId)) friends_.loggedOut(userId);
    });
}

void FrontDoor::login(Connection& c, std::span<const uint8_t> body) {
    protocol::LoginRequest request;
    // A malformed login is answered and the connection kept, whereas decodeRequest closes it for
    // other requests.
    if (!protocol::decodeBody(body, request)) {
        logLine("game #%llu login malformed (%zu bytes)", idOf(c), body.size());
        reply(c, protocol::kCmdLoginRefused2);
        return;
    }
    if (request.loginType != 0) {
        // The account name and shared password prove nothing about the sender.
        logLine("game #%llu login refused: external account type %d", idOf(c), request.loginType);
        reply(c, protocol::kCmdLoginRefused);
        return;
    }
    // Guest accounts are found by package and device id, so devices sending no id, or this shared
    // one, would all land in the same account.
    if (request.deviceId.empty() || request.deviceId == kSharedDeviceId) {
        logLine("game #%llu login refused: no device id", idOf(c));
        reply(c, protocol::kCmdLoginRefused);
        return;
    }
    logLine("game #%llu guest login (package '%s', version '%s')", idOf(c),
            logSafe(request.packageName).c_str(), logSafe(request.appVersion).c_str());
    NewAccount fresh;
    fresh.points = kStartingPoints;
    fresh.gold = kStartingGold;
    fresh.gameId = kHallGameId;
    fresh.nicknamePrefix = std::string(kGuestNicknamePrefix);
    // The store answers later, so only a weak reference is held: a connection that closes
    // meanwhile is not kept alive, and its answer is dropped.
    std::weak_ptr<Connection> peer = c.weak_from_this();
    store_.call<std::optional<Account>>(
        [package = std::move(request.packageName), device = std::move(request.deviceId),
         fresh = std::move(fresh)](Store& s) { return s.loginGuest(package, device, fresh); },
        [this, peer](std::optional<Account> a) {
            auto c = peer.lock();
            if (!c || !c->open()) return;
            if (!a) {
                logLine("game #%llu login failed: the store failed", idOf(*c));
                reply(*c, protocol::kCmdLoginRefused2);
                return;
            }
            accept(*c, *a);
        });
}

void FrontDoor::accept(Connection& c, const Account& a) {
    // When the same connection logs in again, `older` is `c` itself. Closing it would cut off the
    // login being accepted, so it stays open and bind replaces its session.
    if (auto older = sessions_.connectionOf(a.userId); older && older.get() != &c) {
        logLine("game #%llu user %u logged in again on #%llu", idOf(*older), a.userId, idOf(c));
        older->close(CloseReason::TakenOver);
    }
    sessions_.bind(c, a.userId);
    c.markLoggedIn();
    logLine("game #%llu logged in as user %u%s", idOf(c), a.userId,
            a.created ? " (new account)" : "");
    protocol::user_back back;
    back.userId = a.userId;
    back.nickname = a.nickname;
    back.sex = a.sex;
    back.points = a.points;
    back.gold = a.gold;
    back.secondCurrency = a.secondCurrency;
    back.profilePresent = 1;  // guests have no external profile to send
    reply(c, protocol::kCmdLoginAccepted, back);
    protocol::user_back_ex extra;
    extra.userId = a.userId;
    extra.contact = contact_;
    reply(c, protocol::kCmdLoginExtra, extra);
    // Told last, with the session bound and both login replies sent, so whatever these two send on
    // hearing of the login comes after the replies.
    referee_.loggedIn(c, a.userId);
    friends_.loggedIn(a.userId);
}

void FrontDoor::logout(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::UserIdBody request;
    // Each check closes the connection itself when it fails, so no reply is due here. The id is
    // compared only once the body has decoded.
    if (!decodeRequest(c, protocol::kCmdLogout, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdLogout))
        return;
    logLine("game #%llu user %u logged out", idOf(c), s.userId);
    // asio::post never runs the task inside this call, so by then the session is unbound and
    // connectionOf finds the user only on another connection.
    userGone(s.userId);
    sessions_.unbind(c);  // `s` is gone from here on
    c.markLoggedOut();
}

}  // namespace server
