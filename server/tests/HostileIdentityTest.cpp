// Hostile clients that lie about who and where they are, or what things
// cost, against the real server: requests before login, another user's id,
// another table's room, desk or seat, client-set amounts and prices. None
// of it is accepted, and the user named, the other player and a bystander
// see nothing of it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HostileSupport.h"
#include "TablePlayer.h"
#include "protocol/Commands.h"
#include "protocol/Defaults.h"
#include "protocol/Friends.h"
#include "protocol/Store.h"

namespace server::test {
namespace {

using namespace std::chrono;
using namespace protocol;

// Walks the whole 16-bit code space and keeps the codes that commandName knows, so a command added
// to the catalogue is tried here without a change to the test. Each one gets a connection of its
// own, since the expected result is that the server closes it.
TEST(HostileIdentityTest, EveryCommandButHeartbeatAndLoginBeforeLoginClosesUnanswered) {
    HostileServer server;
    ASSERT_NE(server.port(), 0);
    Bystander bystander(server.port());
    ASSERT_TRUE(bystander.loggedIn());
    int tried = 0;
    // The counter is wider than a command code on purpose: a uint16_t would wrap from 0xFFFF to 0
    // and the loop would not end.
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto command = static_cast<uint16_t>(code);
        if (std::string(commandName(command)) == "unknown" || command == kCmdHeartbeat ||
            command == kCmdLogin)
            continue;
        SCOPED_TRACE(commandName(command));
        ++tried;
        TestPeer peer(server.port());
        ASSERT_TRUE(peer.sendPayload(headed(command, bodyOfUser(10001))));
        // No value means the connection was still open after three seconds; an empty one means it
        // closed without a byte of answer, which is the wanted outcome.
        auto rest = peer.readAll(3000ms);
        ASSERT_TRUE(rest.has_value()) << "still open";
        EXPECT_TRUE(rest->empty()) << "answered";
    }
    // Keeps the test from passing on nothing: if commandName stopped recognising the codes, the
    // loop would skip them and no expectation would run.
    EXPECT_GT(tried, 60);
    EXPECT_TRUE(server.up());
    EXPECT_TRUE(bystander.unharmed()) << bystander.report();
}

// What a victim holds, as the victim's own login and requests show it.
struct Holdings {
    std::string nickname;
    int64_t gold = 0;
    size_t friends = 0;
    size_t applications = 0;
    // The defaulted comparison covers each field, so a field added here joins the before-and-after
    // check by itself.
    bool operator==(const Holdings&) const = default;
};

// The first `command` that comes, skipping pushes; its record count.
std::optional<size_t> recordsOf(TestPeer& peer, uint16_t command, size_t recordBytes) {
    // The bound stops a steady stream of other payloads from holding the test for ever.
    for (int i = 0; i < 20; ++i) {
        auto payload = peer.readPayload();
        if (!payload) return std::nullopt;
        // The count comes from the size alone: a reply that is only a head gives 0, and one with
        // two records' worth of bytes after the head gives 2.
        if (commandOf(*payload) == command) return (payload->size() - kHeadBytes) / recordBytes;
    }
    return std::nullopt;
}

// Reads the holdings over a fresh login, so they are what the server has for the account. A failed
// login returns the empty Holdings.
Holdings holdingsOf(uint16_t port, const std::string& device) {
    Holdings h;
    TestPeer peer(port);
    auto back = logIn(peer, device);
    if (!back) return h;
    h.nickname = back->nickname;
    h.gold = back->gold;
    send(peer, kCmdFriendList, FriendUserRequest{back->userId});
    // 999 keeps a missing reply apart from an empty list, which counts 0. Each list is read before
    // the next is asked for, because recordsOf throws away whatever else it meets on the way.
    h.friends = recordsOf(peer, kCmdFriendListReply, friend_info::kBytes).value_or(999);
    send(peer, kCmdApplyList, FriendUserRequest{back->userId});
    h.applications = recordsOf(peer, kCmdApplyListReply, friend_info::kBytes).value_or(999);
    return h;
}

// Makes both accounts, notes the victim's holdings, sends each forged request from the attacker's
// own login, then compares the holdings again.
TEST(HostileIdentityTest, RequestsInAnotherUsersNameCloseTheConnectionAndChangeNothing) {
    HostileServer server;
    ASSERT_NE(server.port(), 0);
    Bystander bystander(server.port());
    ASSERT_TRUE(bystander.loggedIn());
    uint32_t victim = 0, attacker = 0;
    {
        // These two live only for this block: logging in makes the accounts, and just the ids are
        // carried out of it.
        TablePlayer v(server.port(), "victim-device");
        TablePlayer a(server.port(), "attacker-device");
        victim = v.userId;
        attacker = a.userId;
    }
    ASSERT_NE(victim, 0u);
    const Holdings before = holdingsOf(server.port(), "victim-device");

    // The bodies are plausible apart from the user id. A new account has 100 gold and this prop
    // costs 30, so a purchase wrongly accepted would show as 70 in the victim's gold.
    BuyRequest buy;
    buy.gameId = kDefaultGameId;
    buy.userId = victim;
    buy.propId = 1025;
    CurrencyChangeRequest reward;
    reward.gameId = kDefaultGameId;
    reward.userId = victim;
    reward.reason = CurrencyChangeRequest::kVideoReward;
    FriendChatMessage chat;
    chat.senderId = victim;
    chat.receiverId = attacker;
    chat.text = "hello";
    const std::pair<const char*, std::vector<uint8_t>> forged[] = {
        {"nickname", makeMessage(kCmdChangeNickname, NicknameChange{victim, "Stolen"})},
        {"purchase", makeMessage(kCmdBuyProp, buy)},
        {"reward", makeMessage(kCmdCurrencyChange, reward)},
        {"records", makeMessage(kCmdGetRecords, UserIdBody{victim})},
        {"enter a room", makeMessage(kCmdEnterRoom, RoomAndUserRequest{101, victim})},
        {"log out", makeMessage(kCmdLogout, UserIdBody{victim})},
        {"friend list", makeMessage(kCmdFriendList, FriendUserRequest{victim})},
        {"apply to the attacker", makeMessage(kCmdFriendAdd, FriendPairRequest{victim, attacker})},
        {"answer", makeMessage(kCmdFriendAnswer,
                               FriendApplyAnswer{victim, attacker, FriendApplyAnswer::kAccept})},
        {"remark", makeMessage(kCmdFriendRemark, FriendRemarkRequest{victim, attacker, "x"})},
        {"chat", makeMessage(kCmdFriendChat, chat)},
    };
    // The attacker logs in anew for each request because the one before it should have cost the
    // connection.
    for (const auto& [name, payload] : forged) {
        SCOPED_TRACE(name);
        TablePlayer a(server.port(), "attacker-device");
        ASSERT_TRUE(a.loggedIn());
        ASSERT_TRUE(a.peer->sendPayload(payload));
        auto rest = a.peer->readAll(3000ms);
        ASSERT_TRUE(rest.has_value()) << "still open";
        EXPECT_TRUE(rest->empty()) << "answered";
    }
    EXPECT_EQ(holdingsOf(server.port(), "victim-device"), before);
    EXPECT_TRUE(server.up());
    EXPECT_TRUE(bystander.unharmed()) << bystander.report();
}

TEST(HostileIdentityTest, AForeignRoomDeskUserOrSeatAtTheTableChangesNothing) {
    HostileServer server;
    ASSERT_NE(server.port(), 0);
    Bystander bystander(server.port());
    ASSERT_TRUE(bystander.loggedIn());
    TablePlayer a(server.port(), "table-a"), b(server.port(), "table-b");
    // Both must ask before either reads its pairing: the first to ask has no opponent until the
    // second has asked too.
    ASSERT_TRUE(a.enter() && b.enter() && a.askPairing() && b.askPairing());
    ASSERT_TRUE(a.readPairing() && b.readPairing());
    TablePlayer& black = a.seat == 0 ? a : b;
    TablePlayer& white = a.seat == 0 ? b : a;
    TablePlayer outsider(server.port(), "table-outsider");
    ASSERT_TRUE(outsider.enter());

    const RoutingPrefix own = black.route();
    // The fields are seat, x, y and stone. Black plays this very point at the end, so it is a
    // legal move, and a forgery built on it is wrong only in what it changes.
    const MoveChessPieceStruct blackMove{0, 7, 7, 1};
    struct Forgery {
        const char* name;
        TablePlayer* sender;
        RoutingPrefix route;
        MoveChessPieceStruct move;
    };
    const Forgery forgeries[] = {
        {"another room", &black, {own.roomId + 1, own.deskId, own.userId}, blackMove},
        {"another desk", &black, {own.roomId, own.deskId + 1, own.userId}, blackMove},
        {"another user", &black, {own.roomId, own.deskId, white.userId}, blackMove},
        {"the other seat's stone out of turn", &white, white.route(), blackMove},
        {"the mover's seat, the other's stone", &black, own, {0, 7, 7, 2}},
        {"a seat off the table", &black, own, {5, 7, 7, 1}},
        {"off the board", &black, own, {0, 15, 7, 1}},
        {"an outsider with the table's prefix", &outsider, own, blackMove},
        {"an outsider with its own id", &outsider, {own.roomId, own.deskId, outsider.userId},
         blackMove},
    };
    // The forgeries share one game and run in order, so each relies on the ones before it having
    // left the position and the turn alone.
    for (const Forgery& f : forgeries) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(f.sender->sendTableAs(kCmdMove, f.route, f.move));
        // The sender alone is told the true position; nobody sees a stone.
        if (f.sender != &outsider) {
            auto truth = f.sender->waitFor(kCmdGameStation);
            ASSERT_TRUE(truth.has_value());
        }
        // The seated player who did not send the move; for the outsider's forgeries that is white.
        TablePlayer* other = f.sender == &white ? &black : &white;
        EXPECT_TRUE(other->silentFor(200ms));
    }
    // Requests of the other seat are no better.
    ASSERT_TRUE(white.sendTable(kCmdGiveUp, RequestPullBack{0}));
    // The body names seat 0, which is black's, while white is the sender. One silence check below
    // covers this and the giving up.
    ASSERT_TRUE(white.sendTable(kCmdDraw, RequestPullBack{0}));
    EXPECT_TRUE(black.silentFor(300ms));
    // The game is as it was: black's own move is the first stone.
    ASSERT_TRUE(black.move(7, 7));
    for (TablePlayer* p : {&black, &white}) {
        // Black's stone goes to the point the forgeries aimed at, so it could not be placed if one
        // of them had been accepted.
        auto made = p->waitBody<MoveChessPieceStruct>(kCmdMoveMade);
        ASSERT_TRUE(made.has_value());
        EXPECT_EQ(made->seat, 0);
    }
    EXPECT_TRUE(server.up());
    EXPECT_TRUE(bystander.unharmed()) << bystander.report();
}

// Follows one account through its purchases and rewards: 100 gold, 70 after the prop, 71 after the
// reward, and still 71 after the refusals.
TEST(HostileIdentityTest, AmountsAndPricesAreTheServersWhateverTheClientSays) {
    HostileServer server;
    ASSERT_NE(server.port(), 0);
    TablePlayer p(server.port(), "haggler");
    ASSERT_TRUE(p.loggedIn());

    // A purchase that names its own gold change, count and days.
    BuyRequest buy;
    buy.gameId = kDefaultGameId;
    buy.userId = p.userId;
    buy.goldChange = 1000000;
    buy.secondChange = 1000000;
    buy.propId = 1025;
    buy.count = 99;
    buy.days = 99999;
    ASSERT_TRUE(send(*p.peer, kCmdBuyProp, buy));
    auto amounts = p.waitBody<CurrencyUpdate>(kCmdCurrencyPush);
    ASSERT_TRUE(amounts.has_value());
    EXPECT_EQ(amounts->gold, 100 - 30);
    EXPECT_EQ(amounts->secondCurrency, 0);
    auto bought = p.waitBody<BuyReply>(kCmdPropBought);
    ASSERT_TRUE(bought.has_value());
    // The reply carries the server's own terms: -30 gold against the claimed 1000000, one piece
    // against 99, and 3650 days against 99999.
    EXPECT_EQ(bought->goldChange, -30);
    EXPECT_EQ(bought->count, 1);
    EXPECT_EQ(bought->days, 3650);

    // A reward that names its own amount gets the server's one gold.
    CurrencyChangeRequest reward;
    reward.gameId = kDefaultGameId;
    reward.userId = p.userId;
    reward.goldChange = 2000000000;
    reward.secondChange = 5000;
    reward.reason = CurrencyChangeRequest::kVideoReward;
    ASSERT_TRUE(send(*p.peer, kCmdCurrencyChange, reward));
    auto granted = p.waitBody<CurrencyUpdate>(kCmdCurrencyChangeDone);
    ASSERT_TRUE(granted.has_value());
    // The 70 left by the purchase plus one; the claimed two thousand million and the 5000 of
    // second currency are ignored.
    EXPECT_EQ(granted->gold, 71);
    EXPECT_EQ(granted->secondCurrency, 0);
    // Any other reason is refused with the amounts unchanged.
    reward.reason = 1;
    ASSERT_TRUE(send(*p.peer, kCmdCurrencyChange, reward));
    auto refused = p.waitBody<CurrencyUpdate>(kCmdCurrencyChangeRefused);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->gold, 71);

    // The same prop again, or one the store does not sell, costs nothing.
    ASSERT_TRUE(send(*p.peer, kCmdBuyProp, buy));
    // The request is the one that succeeded above, so only the earlier purchase can be the reason
    // for this refusal.
    EXPECT_TRUE(p.waitFor(kCmdPropRefused).has_value());
    buy.propId = 2000;
    ASSERT_TRUE(send(*p.peer, kCmdBuyProp, buy));
    EXPECT_TRUE(p.waitFor(kCmdPropRefused).has_value());
    TestPeer again(server.port());
    auto back = logIn(again, "haggler");
    ASSERT_TRUE(back.has_value());
    // Read from a new login rather than from a push, which shows that neither refused purchase
    // took gold from the account.
    EXPECT_EQ(back->gold, 71);
    EXPECT_TRUE(server.up());
}

}  // namespace
}  // namespace server::test
