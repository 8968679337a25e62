// The hall against real loopback sockets: rooms and their minimums, records,
// nicknames, the store's prices and purchases, the video reward, all with
// the server's own numbers whatever the client says.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <thread>

#include "HallPeer.h"
#include "protocol/Commands.h"
#include "protocol/Hall.h"
#include "protocol/Store.h"

namespace server::test {
namespace {

// The game whose rooms, records and prices the server holds; the room test asks for game 7 to get
// an empty list.
constexpr int32_t kGame = 3;
// Skin n has the prop id base + n. The base itself is skin 0, which has no price and cannot be
// bought.
constexpr int32_t kSkin1 = protocol::kBoardSkinPropBase + 1;
constexpr int32_t kSkin5 = protocol::kBoardSkinPropBase + 5;

// Gives each test a server of its own on a fresh directory, so accounts, gold and daily counts do
// not carry over from one test to the next.
class HallTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests need not check the start
    // again. The server sits in an optional so that a test can stop it and start another on the
    // same directory.
    void SetUp() override {
        server_.emplace(config);
        ASSERT_TRUE((*server_).started()) << (*server_).error();
    }
    // The first star opens the optional, the second reaches the server inside RunningServer. The
    // port is asked for anew at each call, so it stays right after a restart.
    uint16_t port() { return (**server_).gamePort(); }
    std::string dbPath() const { return dir.path() + "/fivara-server.db"; }

    // Changes the store behind the running server's back, as an operator would.
    void sql(const std::string& statement) {
        // An ASSERT in a helper returns from the helper only; the test itself goes on with the
        // failure recorded.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        // The running server has the same file open. Without a time-out, a lock it holds would
        // fail the statement at once with SQLITE_BUSY; this waits up to five seconds.
        sqlite3_busy_timeout(db, 5000);
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Reads the next reply as a list. A wrong command or a close records a failure and gives an
    // empty list, so a test that expects an empty list cannot pass by mistake. Callers that want
    // one entry use at(0), which throws on an empty list where [0] would read past its end.
    template <class T>
    std::vector<T> list(TestPeer& peer, uint16_t command) {
        auto payload = peer.readPayload();
        std::vector<T> out;
        if (!payload || commandOf(*payload) != command) {
            ADD_FAILURE() << "expected a list of 0x" << std::hex << command;
            return out;
        }
        std::span<const uint8_t> all(*payload);
        EXPECT_TRUE(protocol::decodeList(all.subspan(protocol::kHeadBytes), out));
        return out;
    }

    // The order of these members matters: config is built from the directory's path, and
    // destruction runs in reverse, so the server is gone before the directory object is.
    TempDir dir;
    ServerConfig config = testConfig(dir.path());
    std::optional<RunningServer> server_;
};

TEST_F(HallTest, RoomListHoldsThreePublicRoomsByLevelAndTheFriendRoom) {
    TestPeer peer(port());
    auto me = logIn(peer, "device-one");
    ASSERT_TRUE(me);
    ASSERT_TRUE(
        send(peer, protocol::kCmdRoomList, protocol::GameAndUserRequest{kGame, me->userId}));
    auto rooms = list<protocol::room_info>(peer, protocol::kCmdRoomList);
    ASSERT_EQ(rooms.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rooms[i].level, i + 1);
        EXPECT_NE(rooms[i].roomType, protocol::room_info::kFriendRoomType);
        EXPECT_EQ(rooms[i].gameId, kGame);
        EXPECT_EQ(rooms[i].people, 0);
    }
    // A new guest has 0 points, so the first room must ask for none or a newcomer could not play
    // anywhere.
    EXPECT_EQ(rooms[0].minPoints, 0);
    EXPECT_LT(rooms[1].minPoints, rooms[2].minPoints);
    EXPECT_EQ(rooms[3].roomType, protocol::room_info::kFriendRoomType);

    // Someone in the beginners' room counts.
    ASSERT_TRUE(send(peer, protocol::kCmdEnterRoom,
                     protocol::RoomAndUserRequest{rooms[0].roomId, me->userId}));
    // Reading this reply shows that the entry is done before the count is asked for, and keeps the
    // next read in step with the next request.
    ASSERT_TRUE(expect<protocol::user_gamesinfo>(peer, protocol::kCmdRoomEntered));
    ASSERT_TRUE(
        send(peer, protocol::kCmdRoomList, protocol::GameAndUserRequest{kGame, me->userId}));
    EXPECT_EQ(list<protocol::room_info>(peer, protocol::kCmdRoomList).at(0).people, 1);

    // Another game has no rooms here.
    ASSERT_TRUE(send(peer, protocol::kCmdRoomList, protocol::GameAndUserRequest{7, me->userId}));
    // The server still answers with the room list command; only the list in it is empty.
    EXPECT_TRUE(list<protocol::room_info>(peer, protocol::kCmdRoomList).empty());
}

TEST_F(HallTest, RoomCountsFollowPeopleWhoLogOutOrGo) {
    TestPeer a(port());
    auto me = logIn(a, "device-a");
    ASSERT_TRUE(me);
    // This lambda returns a value, so it can only use EXPECT: an ASSERT would need a void
    // function. The one below returns nothing and may use ASSERT.
    auto roomList = [&] {
        EXPECT_TRUE(
            send(a, protocol::kCmdRoomList, protocol::GameAndUserRequest{kGame, me->userId}));
        return list<protocol::room_info>(a, protocol::kCmdRoomList);
    };
    const int32_t beginners = roomList().at(0).roomId;
    auto enterBeginners = [&](TestPeer& peer, uint32_t userId) {
        ASSERT_TRUE(
            send(peer, protocol::kCmdEnterRoom, protocol::RoomAndUserRequest{beginners, userId}));
        ASSERT_TRUE(expect<protocol::user_gamesinfo>(peer, protocol::kCmdRoomEntered));
    };
    enterBeginners(a, me->userId);
    // Entering the room one is in already counts once.
    enterBeginners(a, me->userId);
    EXPECT_EQ(roomList().at(0).people, 1);

    TestPeer b(port());
    auto other = logIn(b, "device-b");
    ASSERT_TRUE(other);
    enterBeginners(b, other->userId);
    EXPECT_EQ(roomList().at(0).people, 2);
    // A log-out leaves the room; the heartbeat's answer says it was handled.
    ASSERT_TRUE(send(b, protocol::kCmdLogout, protocol::UserIdBody{other->userId}));
    ASSERT_TRUE(b.sendPayload(headed(protocol::kCmdHeartbeat)));
    // As the next reply is the heartbeat's, this also shows that a log-out gets no answer of its
    // own and leaves the connection open.
    ASSERT_EQ(nextCommand(b), protocol::kCmdHeartbeat);
    EXPECT_EQ(roomList().at(0).people, 1);

    // So does a closed connection, once the server has seen it close.
    {
        TestPeer c(port());
        auto third = logIn(c, "device-c");
        ASSERT_TRUE(third);
        enterBeginners(c, third->userId);
        // Checked while c is still in scope. Its destructor at the end of the block is what closes
        // the connection.
        EXPECT_EQ(roomList().at(0).people, 2);
    }
    // A start value no count can have, so the loop runs at least once.
    int32_t people = -1;
    // The server notices the close in its own time, so the count is polled. The first try is
    // immediate and 99 pauses of 20 ms follow at most, about two seconds in all.
    for (int i = 0; i < 100 && people != 1; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        people = roomList().at(0).people;
    }
    EXPECT_EQ(people, 1);
}

TEST_F(HallTest, RoomEntryBelowTheMinimumIsRefusedByTheServerItself) {
    TestPeer peer(port());
    auto me = logIn(peer, "device-one");
    ASSERT_TRUE(me);
    ASSERT_TRUE(
        send(peer, protocol::kCmdRoomList, protocol::GameAndUserRequest{kGame, me->userId}));
    auto rooms = list<protocol::room_info>(peer, protocol::kCmdRoomList);
    ASSERT_EQ(rooms.size(), 4u);
    // Gives back just the answer's command. The same connection serves all the tries, so a refusal
    // must leave it open: after a close the next call would return 0.
    auto enter = [&](int32_t roomId) {
        send(peer, protocol::kCmdEnterRoom, protocol::RoomAndUserRequest{roomId, me->userId});
        return nextCommand(peer);
    };
    // A new guest has 0 points: the client's own check skipped, the server refuses.
    EXPECT_EQ(enter(rooms[1].roomId), protocol::kCmdRoomRefused);
    EXPECT_EQ(enter(rooms[2].roomId), protocol::kCmdRoomRefused);
    EXPECT_EQ(enter(rooms[3].roomId), protocol::kCmdRoomRefused);  // friend tables: 0xB115/6
    // A room number that is not in the list gets the ordinary refusal, not a close.
    EXPECT_EQ(enter(999), protocol::kCmdRoomRefused);
    ASSERT_TRUE(send(peer, protocol::kCmdEnterRoom,
                     protocol::RoomAndUserRequest{rooms[0].roomId, me->userId}));
    auto record = expect<protocol::user_gamesinfo>(peer, protocol::kCmdRoomEntered);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->userId, me->userId);
    EXPECT_EQ(record->gameId, kGame);

    // Exactly the minimum is enough; one less is not.
    sql("UPDATE records SET points = " + std::to_string(rooms[1].minPoints - 1) +
        " WHERE user_id = " + std::to_string(me->userId) + ";");
    // With a minimum of 1000, say, this try has 999 points and the next one 1000, so a comparison
    // that is off by one fails one of the two.
    EXPECT_EQ(enter(rooms[1].roomId), protocol::kCmdRoomRefused);
    sql("UPDATE records SET points = " + std::to_string(rooms[1].minPoints) +
        " WHERE user_id = " + std::to_string(me->userId) + ";");
    // The player has not logged in again since the points were changed, so the entry must go by
    // the stored value and not by one remembered from the login.
    EXPECT_EQ(enter(rooms[1].roomId), protocol::kCmdRoomEntered);
    // The third room asks for more than the second, and the points are exactly the second room's
    // minimum.
    EXPECT_EQ(enter(rooms[2].roomId), protocol::kCmdRoomRefused);
}

TEST_F(HallTest, RecordsAlwaysHoldThisGame) {
    TestPeer peer(port());
    auto me = logIn(peer, "device-one");
    ASSERT_TRUE(me);
    ASSERT_TRUE(send(peer, protocol::kCmdGetRecords, protocol::UserIdBody{me->userId}));
    auto records = list<protocol::user_gamesinfo>(peer, protocol::kCmdRecords);
    // The guest has neither entered a room nor played, yet the list is not empty: a client can
    // count on an entry for this game.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].gameId, kGame);
    EXPECT_EQ(records[0].userId, me->userId);
    EXPECT_EQ(records[0].wins + records[0].losses + records[0].draws, 0);
}

TEST_F(HallTest, NicknameChangeFollowsTheServersRules) {
    { std::ofstream(dir.path() + "/forbidden-words.txt") << "# operator's words\nbadword\n"; }
    // The word file is read at start.
    server_.reset();
    // SetUp started its server before the word file was written, so that one does not know the
    // word. Clients must connect after this line to reach the new server.
    server_.emplace(config);
    ASSERT_TRUE((*server_).started()) << (*server_).error();

    TestPeer other(port());
    auto taken = logIn(other, "device-two");
    ASSERT_TRUE(taken);
    ASSERT_TRUE(
        send(other, protocol::kCmdChangeNickname, protocol::NicknameChange{taken->userId, "Bob"}));
    // The name has to be taken before the other player asks for it, and the two connections have
    // no order between them; the reply settles it.
    ASSERT_EQ(nextCommand(other), protocol::kCmdNicknameChanged);

    TestPeer peer(port());
    auto me = logIn(peer, "device-one");
    ASSERT_TRUE(me);
    struct Case {
        std::string wanted;
        bool accepted;
    };
    // The limit counts bytes of UTF-8, not characters: the last name has five characters of three
    // bytes each, 15 in all, and just fits. The other refused names are short enough, so they fail
    // for their own reason; "a badWord here" has 14 bytes. Some literals are split because a hex
    // escape would otherwise take the digits after it as its own.
    const Case cases[] = {
        {"bob", false},             // taken, letters without case
        {"a badWord here", false},  // the data directory's word file
        {"\xE7\xAE\xA1\xE7\x90\x86\xE5\x91\x98"
         "1",
         false},                      // built in: 管理员
        {"0123456789abcdef", false},  // 16 bytes
        {"   ", false},               // nothing but spaces
        {"tab\there", false},         // a control character
        {"\xE6\xB8\xB8\xE5\xAE\xA2"
         "42",
         false},                                                     // the new guests' shape
        {"\xFF\xFEname", false},                                     // not UTF-8
        {"0123456789abcde", true},                                   // 15 bytes
        {"\xE6\xA3\x8B\xE6\x89\x8B\xE5\xB0\x8F\xE6\x98\x8E", true},  // 棋手小明
    };
    // The tries share one connection, so a refused name must neither close it nor get in the way
    // of the accepted names at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        ASSERT_TRUE(send(peer, protocol::kCmdChangeNickname,
                         protocol::NicknameChange{me->userId, c.wanted}));
        if (!c.accepted) {
            EXPECT_EQ(nextCommand(peer), protocol::kCmdNicknameRefused);
            continue;
        }
        auto changed = expect<protocol::NicknameChanged>(peer, protocol::kCmdNicknameChanged);
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->userId, me->userId);
        // The name must come back byte for byte, neither trimmed nor cut.
        EXPECT_EQ(changed->nickname, c.wanted);
    }
    // Kept: the next login carries the last accepted name.
    TestPeer again(port());
    // The device id picks the account, so this second connection reads what was stored for the
    // first.
    auto back = logIn(again, "device-one");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nickname, "\xE6\xA3\x8B\xE6\x89\x8B\xE5\xB0\x8F\xE6\x98\x8E");
}

// Uses no fixture, because that would start a server before the test could name its word file.
TEST(ForbiddenWordsFileTest, NamedFileIsReadAndAnUnreadableOneStopsTheStart) {
    TempDir dir;
    ServerConfig config = testConfig(dir.path());
    config.forbiddenWordsFile = dir.path() + "/missing.txt";
    {
        RunningServer s(config);
        EXPECT_FALSE(s.started());
        // The failed start is reported through error(), and the text has to name the file so that
        // an operator knows which setting to look at.
        EXPECT_NE(s.error().find("missing.txt"), std::string::npos) << s.error();
    }
    config.forbiddenWordsFile = dir.path() + "/words.txt";
    {
        // A byte-order mark, then an indented first word: trimmed all the same.
        std::ofstream(config.forbiddenWordsFile) << "\xEF\xBB\xBF"
                                                    "  first\r\n  spaced  \n";
    }
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer peer(s->gamePort());
    auto me = logIn(peer, "device-one");
    ASSERT_TRUE(me);
    // The first name matches inside a longer word and in other letter case, which works only if
    // the mark and the indent are gone from "first". The last name is the counter-check: if a
    // stray empty entry matched everything, it would be refused too.
    for (const char* name : {"xFIRSTx", "spaced", "fine"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(
            send(peer, protocol::kCmdChangeNickname, protocol::NicknameChange{me->userId, name}));
        EXPECT_EQ(nextCommand(peer), std::string(name) == "fine" ? protocol::kCmdNicknameChanged
                                                                 : protocol::kCmdNicknameRefused);
    }
}

TEST_F(HallTest, PurchaseCostsTheServersPriceAndPushesTheNewAmountsAndProps) {
    TestPeer peer(port());
    auto me = logIn(peer, "device-one");
    ASSERT_TRUE(me);
    ASSERT_TRUE(
        send(peer, protocol::kCmdGetStorePrices, protocol::GameAndUserRequest{kGame, me->userId}));
    auto prices = expect<protocol::_request_store_price_result>(peer, protocol::kCmdStorePrices);
    ASSERT_TRUE(prices);
    // Looks through the price slots for a prop. A result of -1 means it is not offered, which no
    // real price can be confused with.
    auto priceOf = [&](int32_t prop) {
        for (size_t i = 0; i < protocol::kPropSlots; ++i)
            if (prices->propIds[i] == static_cast<uint32_t>(prop)) return prices->currentPrices[i];
        return -1;
    };
    int32_t cheap = priceOf(kSkin1);
    int32_t dear = priceOf(kSkin5);
    // These two checks guard the test's own premises. With 100 gold and a cheap skin at 30, for
    // example, the dear one must cost more than 70, or its refusal below would not come from a
    // lack of gold. A change of prices or starting gold shows up here first.
    ASSERT_GT(cheap, 0);
    ASSERT_GT(dear, me->gold - cheap) << "the test needs a skin the rest cannot pay";
    EXPECT_EQ(priceOf(protocol::kBoardSkinPropBase), -1) << "skin 0 is free";

    ASSERT_TRUE(
        send(peer, protocol::kCmdGetProps, protocol::GameAndUserRequest{kGame, me->userId}));
    auto none = expect<protocol::_user_buy_info_get>(peer, protocol::kCmdProps);
    ASSERT_TRUE(none);
    // A zero in the first slot means that no prop is held.
    EXPECT_EQ(none->propIds[0], 0u);

    // The client's own price (1 gold), count and days are not the server's.
    protocol::BuyRequest buy{kGame, me->userId, -1, 0, kSkin1, 5, 99999};
    ASSERT_TRUE(send(peer, protocol::kCmdBuyProp, buy));
    // One purchase brings three messages, read here strictly in turn: the new amounts, the props,
    // then the confirmation. A change of that order on the server fails this test.
    auto amounts = expect<protocol::CurrencyUpdate>(peer, protocol::kCmdCurrencyPush);
    ASSERT_TRUE(amounts);
    EXPECT_EQ(amounts->gold, me->gold - cheap);
    auto held = expect<protocol::_user_buy_info_get>(peer, protocol::kCmdProps);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->propIds[0], static_cast<uint32_t>(kSkin1));
    EXPECT_EQ(held->firstValues[0], 1);
    EXPECT_GE(held->secondValues[0], 1);
    auto bought = expect<protocol::BuyReply>(peer, protocol::kCmdPropBought);
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->propId, kSkin1);
    // The change is signed: a price of 30 comes back as -30.
    EXPECT_EQ(bought->goldChange, -cheap);
    // Five were asked for, but one is what the server sells.
    EXPECT_EQ(bought->count, 1);

    // Owned already, too dear for what is left, not on sale: refused, nothing taken.
    for (int32_t prop : {kSkin1, kSkin5, protocol::kBoardSkinPropBase, 4242}) {
        SCOPED_TRACE(prop);
        ASSERT_TRUE(send(peer, protocol::kCmdBuyProp,
                         protocol::BuyRequest{kGame, me->userId, 0, 0, prop, 1, 3650}));
        // The refusal must be the very next message, so no push of amounts or props may come
        // before it.
        EXPECT_EQ(nextCommand(peer), protocol::kCmdPropRefused);
    }
    TestPeer again(port());
    auto after = logIn(again, "device-one");
    ASSERT_TRUE(after);
    // Five purchases were tried in all and exactly one price is gone from the stored gold.
    EXPECT_EQ(after->gold, me->gold - cheap);
}

TEST_F(HallTest, VideoRewardIsTheServersAmountUpToItsDailyLimit) {
    TestPeer peer(port());
    auto me = logIn(peer, "device-one");
    ASSERT_TRUE(me);
    // The test keeps its own running total, starting from the login's amount, and holds each later
    // answer against it.
    int64_t gold = me->gold;
    // Not a video reward: refused with the amounts unchanged.
    ASSERT_TRUE(send(peer, protocol::kCmdCurrencyChange,
                     protocol::CurrencyChangeRequest{kGame, me->userId, 500, 0, 1}));
    // A refusal carries the amounts too, so the client can put its display right without asking
    // again.
    auto refused = expect<protocol::CurrencyUpdate>(peer, protocol::kCmdCurrencyChangeRefused);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->gold, gold);

    int granted = 0;
    // Thirty rounds are well above the daily limit. The loop is meant to end at the first refusal;
    // without a limit it would count 30 grants and fail the check at the end.
    for (int i = 0; i < 30; ++i) {
        // Whatever amount the client names, even a loss, the reward is 1 gold.
        int32_t wish = i % 2 ? 1000 : -1000;
        ASSERT_TRUE(send(peer, protocol::kCmdCurrencyChange,
                         protocol::CurrencyChangeRequest{kGame, me->userId, wish, 7, 3}));
        auto payload = peer.readPayload();
        ASSERT_TRUE(payload);
        protocol::CurrencyUpdate u;
        // Decoded before the command is looked at, because a grant and a refusal have the same
        // body.
        ASSERT_TRUE(protocol::decodeBody(std::span<const uint8_t>(*payload).subspan(4), u));
        if (commandOf(*payload) == protocol::kCmdCurrencyChangeRefused) {
            EXPECT_EQ(u.gold, gold);
            break;
        }
        ASSERT_EQ(commandOf(*payload), protocol::kCmdCurrencyChangeDone);
        // The total is raised first and then compared, so each grant must add exactly 1 to the
        // amount before it.
        EXPECT_EQ(u.gold, ++gold);
        EXPECT_EQ(u.secondCurrency, 0);
        ++granted;
        std::this_thread::sleep_for(60ms);  // within the rate limit
    }
    // Ten grants go through and the eleventh request is the one refused.
    EXPECT_EQ(granted, 10);
}

TEST_F(HallTest, EveryHallRequestInAnotherUsersNameClosesTheConnectionAndChangesNothing) {
    TestPeer victimPeer(port());
    auto victim = logIn(victimPeer, "device-victim");
    ASSERT_TRUE(victim);
    uint32_t v = victim->userId;
    // Each request is well formed and differs from an honest one only in the user id, which is the
    // victim's. A new hall command that carries a user id belongs in this list.
    std::vector<std::vector<uint8_t>> requests = {
        protocol::makeMessage(protocol::kCmdRoomList, protocol::GameAndUserRequest{kGame, v}),
        protocol::makeMessage(protocol::kCmdEnterRoom, protocol::RoomAndUserRequest{101, v}),
        protocol::makeMessage(protocol::kCmdGetRecords, protocol::UserIdBody{v}),
        protocol::makeMessage(protocol::kCmdChangeNickname, protocol::NicknameChange{v, "pwned"}),
        protocol::makeMessage(protocol::kCmdGetStorePrices, protocol::GameAndUserRequest{kGame, v}),
        protocol::makeMessage(protocol::kCmdGetProps, protocol::GameAndUserRequest{kGame, v}),
        protocol::makeMessage(protocol::kCmdBuyProp,
                              protocol::BuyRequest{kGame, v, -30, 0, kSkin1, 1, 3650}),
        protocol::makeMessage(protocol::kCmdCurrencyChange,
                              protocol::CurrencyChangeRequest{kGame, v, 1, 0, 3}),
        protocol::makeMessage(protocol::kCmdLogout, protocol::UserIdBody{v}),
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(protocol::commandName(commandOf(request)));
        // A fresh connection for each request, since the server is expected to close the one
        // before.
        TestPeer peer(port());
        // The sender has a valid login of its own, so the close cannot come from the rule against
        // commands before login.
        ASSERT_TRUE(logIn(peer, "device-attacker"));
        ASSERT_TRUE(peer.sendPayload(request));
        // The login has already read both of its replies, so whatever is still in the stream would
        // be an answer to the request.
        auto rest = peer.readAll(2000ms);
        ASSERT_TRUE(rest) << "still open";
        EXPECT_TRUE(rest->empty()) << "answered";
    }
    // The victim is still logged in, with its name, gold and props.
    TestPeer check(port());
    auto after = logIn(check, "device-victim");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->nickname, victim->nickname);
    EXPECT_EQ(after->gold, victim->gold);
    // A login on the same device id closes the older connection. Had one of the requests ended the
    // victim's session, a count of rooms would not show it, but the close seen here would say
    // nothing either; that is why the stored values are compared as well.
    EXPECT_TRUE(victimPeer.closedWithin(2000ms)) << "taken over by the check, so it was open";
    ASSERT_TRUE(send(check, protocol::kCmdGetProps, protocol::GameAndUserRequest{kGame, v}));
    auto props = expect<protocol::_user_buy_info_get>(check, protocol::kCmdProps);
    ASSERT_TRUE(props);
    // The victim never bought anything, so a purchase made in its name would show up in the first
    // slot.
    EXPECT_EQ(props->propIds[0], 0u);
}

TEST_F(HallTest, MalformedHallRequestIsRefusedByClosing) {
    TestPeer peer(port());
    ASSERT_TRUE(logIn(peer, "device-one"));
    // A purchase that can be read but not granted is answered with a refusal and the connection
    // stays. Ten zero bytes are not a purchase at all, and there the server closes.
    ASSERT_TRUE(peer.sendPayload(headed(protocol::kCmdBuyProp, std::vector<uint8_t>(10, 0))));
    EXPECT_TRUE(peer.closedWithin(2000ms));
}

}  // namespace
}  // namespace server::test
