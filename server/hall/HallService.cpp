/*
 * Answers the hall commands of a logged-in connection. handle picks a handler by command; the
 * handler decodes the body, checks that the user id in it is the session's own, and tests the
 * request against the server's tables or word list. The room list and the prices are answered at
 * once. The other handlers go through ask: a first function works on the store thread, and a
 * second sends the reply from the event loop. Data reaches them by value or as the first one's
 * result, so the store work never touches the session or the connection.
 */
#include "hall/HallService.h"

#include "core/Connection.h"
#include "core/Log.h"
#include "core/UnixTime.h"
#include "front/Replies.h"
#include "hall/ForbiddenWords.h"
#include "hall/HallRules.h"
#include "hall/Nickname.h"
#include "protocol/Commands.h"
#include "protocol/Hall.h"
#include "protocol/Session.h"
#include "protocol/Store.h"
#include "store/StoreThread.h"

namespace server {
namespace {

// This game's record of an account that has none (yet).
constexpr GameRecord kNoRecord{kHallGameId, 0, 0, 0, 0, 0};

protocol::user_gamesinfo gamesInfo(uint32_t userId, const GameRecord& r) {
    protocol::user_gamesinfo g;
    g.userId = userId;
    g.gameId = r.gameId;
    g.points = r.points;
    g.wins = r.wins;
    g.losses = r.losses;
    g.escapes = r.escapes;
    g.draws = r.draws;
    return g;
}

// `kind` is 0 in the push after a purchase and the video reward's reason code in both answers to a
// currency change.
protocol::CurrencyUpdate amounts(uint32_t userId, const std::optional<Account>& a, int32_t kind) {
    return currencyUpdate(userId, kHallGameId, a, kind);
}

protocol::_user_buy_info_get propsBody(uint32_t userId, const std::vector<PropHolding>& held) {
    protocol::_user_buy_info_get body;
    body.userId = userId;
    body.gameId = kHallGameId;
    // Slot i of the three arrays describes one holding. Slots past the last holding keep their
    // initial values, and holdings beyond kPropSlots are left out.
    for (size_t i = 0; i < held.size() && i < protocol::kPropSlots; ++i) {
        body.propIds[i] = static_cast<uint32_t>(held[i].propId);
        body.firstValues[i] = held[i].count;
        body.secondValues[i] = held[i].daysLeft;
    }
    return body;
}

// Sends one message made of a head and the records after it. An empty vector still sends the head,
// which is how a room list for another game is answered.
template <class T>
void replyList(Connection& c, uint16_t command, const std::vector<T>& records) {
    protocol::ByteWriter w(protocol::kHeadBytes + records.size() * T::kBytes);
    protocol::encode(w, protocol::message_head{1, 1, command});
    protocol::encodeList(w, std::span<const T>(records));
    c.send(w.data());
}

}  // namespace

// Keeps references only, so all three objects must outlive the service.
HallService::HallService(StoreThread& store, Sessions& sessions, const ForbiddenWords& words)
    : store_(store), sessions_(sessions), words_(words) {}

// True means the command is the hall's, even when its handler refused the request; false leaves it
// to the caller.
bool HallService::handle(Connection& c, Session& s, uint16_t command,
                         std::span<const uint8_t> body) {
    switch (command) {
        case protocol::kCmdRoomList:
            roomList(c, s, body);
            return true;
        case protocol::kCmdEnterRoom:
            enterRoom(c, s, body);
            return true;
        case protocol::kCmdGetRecords:
            records(c, s, body);
            return true;
        case protocol::kCmdChangeNickname:
            changeNickname(c, s, body);
            return true;
        case protocol::kCmdGetStorePrices:
            prices(c, s, body);
            return true;
        case protocol::kCmdGetProps:
            props(c, s, body);
            return true;
        case protocol::kCmdBuyProp:
            buy(c, s, body);
            return true;
        case protocol::kCmdCurrencyChange:
            currencyChange(c, s, body);
            return true;
        default:
            return false;
    }
}

// The handler may have returned before either function runs, so they must not capture its locals,
// its request or the body by reference. Result is named at each call because it cannot be deduced
// from a lambda.
template <typename Result>
void HallService::ask(Connection& c, const Session& s, std::function<Result(Store&)> work,
                      std::function<void(Connection&, Session&, Result&)> done) {
    askForSession(store_, sessions_, c, s, std::move(work), std::move(done));
}

void HallService::roomList(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::GameAndUserRequest request;
    // The decode comes first because the id check reads request.userId, which the decode fills in.
    // If either fails, the handler does nothing more. The other handlers begin the same way.
    if (!decodeRequest(c, protocol::kCmdRoomList, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdRoomList))
        return;
    std::vector<protocol::room_info> rooms;
    if (request.gameId == kHallGameId) {
        for (const RoomRule& r : kRooms) {
            protocol::room_info info;
            info.gameId = kHallGameId;
            info.roomId = r.roomId;
            info.roomType = r.type;
            info.people = sessions_.peopleIn(r.roomId);
            info.minPoints = r.minPoints;
            info.level = r.level;
            rooms.push_back(info);
        }
    }
    replyList(c, protocol::kCmdRoomList, rooms);
}

void HallService::enterRoom(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::RoomAndUserRequest request;
    if (!decodeRequest(c, protocol::kCmdEnterRoom, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdEnterRoom))
        return;
    const RoomRule* room = findRoom(request.roomId);
    // The friend-table room 104 is in kRooms, so findRoom returns it, but its type gets it refused
    // here just like an unknown id.
    if (!room || room->type != kPublicRoomType) {
        logLine("game #%llu user %u: no public room %d", idOf(c), s.userId, request.roomId);
        reply(c, protocol::kCmdRoomRefused);
        return;
    }
    uint32_t userId = s.userId;
    RoomRule rule = *room;
    ask<std::optional<GameRecord>>(
        c, s, [userId](Store& st) { return st.record(userId, kHallGameId); },
        [this, rule](Connection& c, Session& s, std::optional<GameRecord>& r) {
            // An account without a record counts as having zero points, enough for room 101 but
            // not for room 102.
            GameRecord record = r.value_or(kNoRecord);
            // The minimum itself is enough: for room 102, 199 points are refused and 200 get in.
            if (record.points < rule.minPoints) {
                logLine("game #%llu user %u refused room %d: %lld points, %d needed", idOf(c),
                        s.userId, rule.roomId, static_cast<long long>(record.points),
                        rule.minPoints);
                reply(c, protocol::kCmdRoomRefused);
                return;
            }
            // Reached only after the points test, so a refusal leaves the session's room as it
            // was.
            sessions_.enter(s, rule.roomId);
            reply(c, protocol::kCmdRoomEntered, gamesInfo(s.userId, record));
        });
}

void HallService::records(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::UserIdBody request;
    if (!decodeRequest(c, protocol::kCmdGetRecords, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdGetRecords))
        return;
    uint32_t userId = s.userId;
    ask<std::vector<GameRecord>>(
        c, s, [userId](Store& st) { return st.records(userId); },
        [](Connection& c, Session& s, std::vector<GameRecord>& found) {
            std::vector<protocol::user_gamesinfo> list;
            // Set once a record of kHallGameId has been listed, so that the zero record is added
            // only when the store returned none and the game is never listed twice because of it.
            bool ownGame = false;
            for (const GameRecord& r : found) {
                list.push_back(gamesInfo(s.userId, r));
                ownGame = ownGame || r.gameId == kHallGameId;
            }
            // This game's record is always there, played or not.
            if (!ownGame) list.push_back(gamesInfo(s.userId, kNoRecord));
            replyList(c, protocol::kCmdRecords, list);
        });
}

// A nickname can be refused at two points: the text rules are checked here at once, and only a
// name that passes them goes to the store, which can still find it taken. The client gets the same
// refusal either way; the reason is only logged.
void HallService::changeNickname(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::NicknameChange request;
    if (!decodeRequest(c, protocol::kCmdChangeNickname, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdChangeNickname))
        return;
    // Receives the trimmed form, so a request for " Ace " stores and sends back "Ace". Use this,
    // not request.nickname, after the check.
    std::string nickname;
    NicknameCheck check = checkNickname(request.nickname, words_, nickname);
    if (check != NicknameCheck::Ok) {
        logLine("game #%llu user %u nickname refused: %s", idOf(c), s.userId, describe(check));
        reply(c, protocol::kCmdNicknameRefused);
        return;
    }
    uint32_t userId = s.userId;
    ask<NicknameResult>(
        c, s, [userId, nickname](Store& st) { return st.changeNickname(userId, nickname); },
        [nickname](Connection& c, Session& s, NicknameResult& r) {
            if (r != NicknameResult::Changed) {
                logLine("game #%llu user %u nickname refused: %s", idOf(c), s.userId,
                        r == NicknameResult::Taken ? "taken" : "the store failed");
                reply(c, protocol::kCmdNicknameRefused);
                return;
            }
            reply(c, protocol::kCmdNicknameChanged, protocol::NicknameChanged{s.userId, nickname});
        });
}

void HallService::prices(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::GameAndUserRequest request;
    if (!decodeRequest(c, protocol::kCmdGetStorePrices, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdGetStorePrices))
        return;
    protocol::_request_store_price_result list;
    list.userId = s.userId;
    list.gameId = request.gameId;
    if (request.gameId == kHallGameId) {
        // Row i of kPrices fills slot i of three parallel arrays. The loop is bounded by the table
        // alone, so the message must have at least as many slots as kPrices has rows.
        for (size_t i = 0; i < kPrices.size(); ++i) {
            list.propIds[i] = static_cast<uint32_t>(kPrices[i].propId);
            list.currentPrices[i] = kPrices[i].currentPrice;
            list.regularPrices[i] = kPrices[i].regularPrice;
        }
    }
    reply(c, protocol::kCmdStorePrices, list);
}

void HallService::props(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::GameAndUserRequest request;
    if (!decodeRequest(c, protocol::kCmdGetProps, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdGetProps))
        return;
    uint32_t userId = s.userId;
    bool ownGame = request.gameId == kHallGameId;
    ask<std::vector<PropHolding>>(
        c, s,
        [userId, ownGame](Store& st) {
            // Another game gets an empty list, not a refusal. The time is read when the work runs,
            // so a wait for the store thread is already counted in it.
            return ownGame ? st.props(userId, unixNow()) : std::vector<PropHolding>{};
        },
        [](Connection& c, Session& s, std::vector<PropHolding>& held) {
            reply(c, protocol::kCmdProps, propsBody(s.userId, held));
        });
}

namespace {

// Brings both store results of one job back to the event loop; `held` stays empty unless the prop
// was bought.
struct Purchase {
    BuyOutcome outcome;
    std::vector<PropHolding> held;
};

const char* describe(BuyResult r) {
    switch (r) {
        case BuyResult::Bought:
            return "bought";
        case BuyResult::NotEnoughGold:
            return "not enough gold";
        case BuyResult::AlreadyOwned:
            return "already owned";
        case BuyResult::Failed:
            return "the store failed";
    }
    return "?";
}

}  // namespace

void HallService::buy(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::BuyRequest request;
    if (!decodeRequest(c, protocol::kCmdBuyProp, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdBuyProp))
        return;
    // Only the prop id is the client's: price, count and days are the server's.
    const PriceRule* price = request.gameId == kHallGameId ? findPrice(request.propId) : nullptr;
    // Null covers both another game's id and a prop missing from kPrices, such as the free skin 0.
    if (!price) {
        logLine("game #%llu user %u: prop %d is not on sale", idOf(c), s.userId, request.propId);
        reply(c, protocol::kCmdPropRefused);
        return;
    }
    uint32_t userId = s.userId;
    PriceRule rule = *price;
    ask<Purchase>(
        c, s,
        [userId, rule](Store& st) {
            // One time serves both calls, so the holdings are listed as of the same moment as the
            // purchase before them.
            int64_t now = unixNow();
            Purchase p;
            p.outcome =
                st.buyProp(userId, kHallGameId, rule.propId, rule.currentPrice, kPropDays, now);
            if (p.outcome.result == BuyResult::Bought) p.held = st.props(userId, now);
            return p;
        },
        [rule](Connection& c, Session& s, Purchase& p) {
            logLine("game #%llu user %u prop %d for %d gold: %s", idOf(c), s.userId, rule.propId,
                    rule.currentPrice, describe(p.outcome.result));
            // Every failure gets the same refusal, and no cache is refreshed; only the log line
            // above tells the causes apart.
            if (p.outcome.result != BuyResult::Bought) {
                reply(c, protocol::kCmdPropRefused);
                return;
            }
            // The caches first, so that the client's "bought" finds them current.
            reply(c, protocol::kCmdCurrencyPush, amounts(s.userId, p.outcome.account, 0));
            reply(c, protocol::kCmdProps, propsBody(s.userId, p.held));
            protocol::BuyReply bought;
            bought.gameId = kHallGameId;
            bought.userId = s.userId;
            // This is a change and not a price, hence the minus: skin 2 costs 60 and is reported
            // as -60.
            bought.goldChange = -rule.currentPrice;
            bought.propId = rule.propId;
            bought.count = 1;
            bought.days = kPropDays;
            reply(c, protocol::kCmdPropBought, bought);
        });
}

void HallService::currencyChange(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::CurrencyChangeRequest request;
    if (!decodeRequest(c, protocol::kCmdCurrencyChange, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdCurrencyChange))
        return;
    uint32_t userId = s.userId;
    // Only the video reward is honoured, with the server's own amount.
    bool honoured = request.gameId == kHallGameId &&
                    request.reason == protocol::CurrencyChangeRequest::kVideoReward;
    ask<RewardOutcome>(
        c, s,
        [userId, honoured](Store& st) {
            // Only reads the account, so a request that is not honoured earns nothing but still
            // gets the account's amounts in its refusal.
            if (!honoured) return RewardOutcome{false, st.account(userId, kHallGameId)};
            // Dividing the seconds by 86400 numbers the UTC days that the limit is counted by:
            // 86399 gives day 0 and 86400 gives day 1, so a new day begins at UTC midnight.
            return st.reward(userId, kHallGameId, kVideoRewardGold, kVideoRewardsPerDay,
                             unixNow() / 86400);
        },
        [](Connection& c, Session& s, RewardOutcome& r) {
            int32_t kind = protocol::CurrencyChangeRequest::kVideoReward;
            if (!r.granted) {
                logLine("game #%llu user %u currency change refused", idOf(c), s.userId);
                reply(c, protocol::kCmdCurrencyChangeRefused, amounts(s.userId, r.account, kind));
                return;
            }
            reply(c, protocol::kCmdCurrencyChangeDone, amounts(s.userId, r.account, kind));
        });
}

}  // namespace server
