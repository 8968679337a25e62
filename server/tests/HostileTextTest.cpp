// Hostile texts against the real server: fields without a terminator,
// invalid UTF-8, texts at and past their limits, and SQL metacharacters in
// every text the server stores or looks up (nicknames, remarks, search keys,
// chat, device ids). Each is taken as exactly its bytes or refused, and the
// store comes out whole.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "HostileSupport.h"
#include "TablePlayer.h"
#include "protocol/Commands.h"
#include "protocol/Friends.h"

namespace server::test {
namespace {

using namespace std::chrono;
using namespace protocol;

// Appends the word lowest byte first, so 258 goes out as 02 01 00 00.
void putWord(std::vector<uint8_t>& body, uint32_t v) {
    for (int b = 0; b < 4; ++b) body.push_back(static_cast<uint8_t>(v >> (8 * b)));
}

// A text field of `width` bytes holding exactly `text`, zero-filled; a text
// of `width` bytes or more fills it with no terminator at all.
void putField(std::vector<uint8_t>& body, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) body.push_back(i < text.size() ? text[i] : 0);
}

std::string repeat(const std::string& s, size_t n) {
    std::string out;
    while (n--) out += s;
    return out;
}

// The store as another process sees it: whole, and with every table there.
void expectStoreWhole(const std::string& path, int64_t accounts) {
    sqlite3* db = nullptr;
    // Opened read-only beside the running server, so the check itself cannot change the data it
    // looks at. A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Runs one query and returns the first column of its first row as text. A query that fails to
    // prepare or gives no row returns an empty string, which equals none of the expected values
    // below and so shows as a failed check.
    auto one = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    };
    EXPECT_EQ(one("PRAGMA integrity_check;"), "ok");
    // The inner query sorts the names before they are joined, so the result can be compared as one
    // string. A table added to or dropped from the schema needs the same change here.
    EXPECT_EQ(one("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master"
                  " WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name);"),
              "accounts counters friend_applications friends journal props records registrations"
              " result_players results rewards secrets");
    EXPECT_EQ(one("SELECT count(*) FROM accounts;"), std::to_string(accounts));
    sqlite3_close(db);
}

// One text to send and its expected fate. Fields with a NUL inside are built with an explicit
// length, since a plain literal would end at the NUL; stored is not looked at for refused texts.
struct TextCase {
    const char* name;
    std::string field;  // the field's bytes as sent
    bool accepted;
    std::string stored;  // what the server keeps and sends back
};

// Sends the texts one after another on one connection, so a refusal must leave that connection
// usable for the next case. The answering command tells taken from refused, and the echoed
// nickname is compared with the bytes to be kept.
TEST(HostileTextTest, NicknamesAreStoredAsTheirBytesOrRefused) {
    HostileServer server;
    ASSERT_NE(server.port(), 0);
    Bystander bystander(server.port());
    ASSERT_TRUE(bystander.loggedIn());
    TablePlayer p(server.port(), "nickname-device");
    ASSERT_TRUE(p.loggedIn());
    // The limit is 15 bytes, not characters: five CJK characters of 3 bytes pass, six do not. In
    // the last case 22 characters make 66 bytes, which the 64-byte field cuts after 21 whole
    // characters and one byte of the next.
    const TextCase cases[] = {
        {"quotes, semicolon, comment", "o'k\";--", true, "o'k\";--"},
        {"a statement", "x');DROP TABLE", true, "x');DROP TABLE"},
        {"percent", "%", true, "%"},
        {"underscore", "_", true, "_"},
        {"15 bytes", "abcdefghijklmno", true, "abcdefghijklmno"},
        {"16 bytes", "abcdefghijklmnop", false, ""},
        {"five CJK characters, 15 bytes", "五子棋高手", true, "五子棋高手"},
        {"six CJK characters, 18 bytes", "五子棋高手们", false, ""},
        {"NUL inside ends the text", std::string("ab\0cd", 5), true, "ab"},
        {"invalid byte", "ab\xFF", false, ""},
        {"overlong sequence", "\xC0\xAF", false, ""},
        {"cut sequence", "ab\xE4\xB8", false, ""},
        {"control character", "ab\x01", false, ""},
        {"newline", "ab\ncd", false, ""},
        {"only spaces", "   ", false, ""},
        {"no terminator", std::string(64, 'a'), false, ""},
        {"no terminator, multibyte", repeat("五", 22), false, ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> body;
        putWord(body, p.userId);
        putField(body, c.field, 64);
        ASSERT_TRUE(p.peer->sendPayload(headed(kCmdChangeNickname, body)));
        auto answer = p.peer->readPayload();
        ASSERT_TRUE(answer.has_value());
        ASSERT_EQ(commandOf(*answer), c.accepted ? kCmdNicknameChanged : kCmdNicknameRefused);
        if (!c.accepted) continue;
        NicknameChanged changed;
        std::span<const uint8_t> all(*answer);
        ASSERT_TRUE(decodeBody(all.subspan(kHeadBytes), changed));
        EXPECT_EQ(changed.nickname, c.stored);
    }
    // The last accepted name is the one kept.
    TestPeer again(server.port());
    // "ab" comes from the case with the NUL inside; the refused cases after it must not have
    // replaced it. An accepted case added below that one changes the name expected here.
    auto back = logIn(again, "nickname-device");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->nickname, "ab");
    // Two accounts: the bystander's and that of nickname-device, whose second login adds none.
    expectStoreWhole(server.dbPath(), 2);
    EXPECT_TRUE(bystander.unharmed()) << bystander.report();
}

// Logs each id in twice and expects the same account both times, but a different one for each id.
// Ids such as "%", "a_" and "a%" would match others if they were looked up as patterns, and a
// single quote would end the literal in a statement pasted together from text.
TEST(HostileTextTest, DeviceIdsWithMetacharactersEachKeepTheirOwnAccount) {
    HostileServer server;
    ASSERT_NE(server.port(), 0);
    const std::string devices[] = {
        "dev'; DROP TABLE accounts; --", "%", "_", "dev\"quoted\"", "a%", "a_", "a", "' OR '1'='1",
    };
    std::set<uint32_t> ids;
    for (const std::string& d : devices) {
        SCOPED_TRACE(d);
        TestPeer first(server.port());
        auto a = logIn(first, d);
        ASSERT_TRUE(a.has_value());
        TestPeer second(server.port());
        auto b = logIn(second, d);
        ASSERT_TRUE(b.has_value());
        EXPECT_EQ(a->userId, b->userId);
        ids.insert(a->userId);
    }
    EXPECT_EQ(ids.size(), std::size(devices));
    // The package name is stored too, as exactly its bytes.
    TestPeer packaged(server.port());
    // Device "a" already has an account, but an account belongs to device and package together, so
    // this login makes a new one.
    auto other = logIn(packaged, "a", "org.x'); DELETE FROM accounts; --");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(ids.count(other->userId), 0u);
    // A NUL ends the device id: "a\0b" is the device "a".
    TestPeer cut(server.port());
    auto withNul = logIn(cut, std::string("a\0b", 3));
    ASSERT_TRUE(withNul.has_value());
    EXPECT_EQ(ids.count(withNul->userId), 1u);
    // Eight devices plus the one account under the other package; the repeated logins and the id
    // cut at its NUL add nothing.
    expectStoreWhole(server.dbPath(), static_cast<int64_t>(std::size(devices)) + 1);
}

// Two friends, made through the friend system itself.
struct Friends {
    // ASSERT macros cannot be used in a constructor, so the outcome goes into ok and the test must
    // check it before using the pair. Both sides have to see the friendship confirmed.
    explicit Friends(uint16_t port)
        : a(port, "friend-a"), b(port, "friend-b") {
        send(*a.peer, kCmdFriendAdd, FriendPairRequest{a.userId, b.userId});
        send(*b.peer, kCmdFriendAnswer,
             FriendApplyAnswer{b.userId, a.userId, FriendApplyAnswer::kAccept});
        ok = a.waitFor(kCmdFriendAdded).has_value() && b.waitFor(kCmdFriendAdded).has_value();
    }
    TablePlayer a, b;
    bool ok = false;
};

TEST(HostileTextTest, SearchKeysAreValuesNotPatterns) {
    HostileServer server;
    ASSERT_NE(server.port(), 0);
    TablePlayer p(server.port(), "searcher");
    TablePlayer named(server.port(), "searched");
    ASSERT_TRUE(p.loggedIn() && named.loggedIn());
    ASSERT_TRUE(send(*named.peer, kCmdChangeNickname, NicknameChange{named.userId, "alpha"}));
    // The searches need the new name in place, so the confirmation is awaited before the other
    // connection starts searching.
    ASSERT_TRUE(named.waitFor(kCmdNicknameChanged).has_value());
    // The number is how many users must be found. Besides the whole name in either letter case, a
    // user id in digits finds its user, but digits followed by more text find nobody. The key with
    // the NUL is 12 bytes long and counts as "alpha".
    const std::pair<std::string, size_t> keys[] = {
        {"%", 0},
        {"_", 0},
        {"al%", 0},
        {"_lpha", 0},
        {"' OR '1'='1", 0},
        {"alpha' --", 0},
        {"1 OR 1=1", 0},
        {std::to_string(named.userId) + "; DROP TABLE accounts", 0},
        {"ALPHA", 1},
        {std::string("alpha\0' OR 1", 12), 1},
        {std::to_string(named.userId), 1},
        {repeat("a", 200), 0},  // no terminator in the 160-byte key field
    };
    for (const auto& [key, found] : keys) {
        SCOPED_TRACE(key);
        std::vector<uint8_t> body;
        putWord(body, p.userId);
        putField(body, key, FriendSearchRequest::kKeyField);
        ASSERT_TRUE(p.peer->sendPayload(headed(kCmdFriendSearch, body)));
        auto answer = p.waitFor(kCmdFriendSearchReply);
        ASSERT_TRUE(answer.has_value());
        std::vector<friend_info> list;
        std::span<const uint8_t> all(*answer);
        decodeList(all.subspan(kHeadBytes), list);
        // Has to stop the test on a wrong count, because list[0] is read next when a hit is
        // expected.
        ASSERT_EQ(list.size(), found);
        if (found) {
            EXPECT_EQ(list[0].userId, named.userId);
        }
        std::this_thread::sleep_for(60ms);  // within the rate limit
    }
    expectStoreWhole(server.dbPath(), 2);
}

TEST(HostileTextTest, RemarksAndChatAreTheirBytesOrRefused) {
    HostileServer server;
    ASSERT_NE(server.port(), 0);
    Bystander bystander(server.port());
    ASSERT_TRUE(bystander.loggedIn());
    Friends f(server.port());
    ASSERT_TRUE(f.ok);

    // 39 bytes pass and 40 do not. The byte 0xFE cannot occur in UTF-8 at all, and 0x7F is the
    // control character DEL.
    const TextCase remarks[] = {
        {"a statement", "x'); DROP TABLE friends;--", true, "x'); DROP TABLE friends;--"},
        {"patterns", "%_%", true, "%_%"},
        {"39 bytes", std::string(39, 'r'), true, std::string(39, 'r')},
        {"40 bytes", std::string(40, 'r'), false, ""},
        {"invalid UTF-8", "r\xFE", false, ""},
        {"control character", "r\x7F", false, ""},
        {"no terminator", std::string(64, 'r'), false, ""},
        {"NUL inside", std::string("ok\0DROP", 7), true, "ok"},
    };
    for (const TextCase& c : remarks) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> body;
        putWord(body, f.a.userId);
        putWord(body, f.b.userId);
        putField(body, c.field, FriendRemarkRequest::kRemarkField);
        ASSERT_TRUE(f.a.peer->sendPayload(headed(kCmdFriendRemark, body)));
        auto answer = f.a.waitFor(c.accepted ? kCmdFriendRemarkDone : kCmdFriendRemarkRefused);
        ASSERT_TRUE(answer.has_value());
        if (!c.accepted) continue;
        FriendRemarkRequest done;
        std::span<const uint8_t> all(*answer);
        ASSERT_TRUE(decodeBody(all.subspan(kHeadBytes), done));
        EXPECT_EQ(done.remark, c.stored);
        std::this_thread::sleep_for(60ms);  // within the rate limit
    }

    // 100 bytes pass and 101 do not. 0xC3 opens a two-byte sequence, but 0x28 is an ordinary
    // bracket and no continuation byte, so that text is invalid UTF-8.
    const TextCase chats[] = {
        {"a statement", "'); DELETE FROM friends; --", true, "'); DELETE FROM friends; --"},
        {"100 bytes", std::string(100, 'c'), true, std::string(100, 'c')},
        {"101 bytes", std::string(101, 'c'), false, ""},
        {"invalid UTF-8", "hi\xC3\x28", false, ""},
        {"control character", "hi\x1B[2J", false, ""},
        {"no terminator", std::string(200, 'c'), false, ""},
        {"NUL inside", std::string("hi\0there", 8), true, "hi"},
    };
    uint32_t sequence = 0;
    for (const TextCase& c : chats) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> body;
        // The sequence goes up once per case, refused ones included, from 1 to 7, so the answer
        // below can be tied to this very message.
        for (uint32_t w : {FriendChatMessage::kFirst, ++sequence, f.a.userId, f.b.userId, 0u, 0u})
            putWord(body, w);
        putField(body, c.field, FriendChatMessage::kTextField);
        ASSERT_TRUE(f.a.peer->sendPayload(headed(kCmdFriendChat, body)));
        // A text that is taken reaches the friend's connection; a refused one comes back to the
        // sender as a failure with its sequence, and the friend must hear nothing for 100 ms.
        if (c.accepted) {
            auto got = f.b.waitBody<FriendChatMessage>(kCmdFriendChat);
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(got->text, c.stored);
            EXPECT_EQ(got->sequence, sequence);
        } else {
            auto failed = f.a.waitBody<FriendChatReceipt>(kCmdFriendChatFailed);
            ASSERT_TRUE(failed.has_value());
            EXPECT_EQ(failed->sequence, sequence);
            EXPECT_TRUE(f.b.silentFor(100ms));
        }
        std::this_thread::sleep_for(500ms);  // within the chat allowance
    }
    // Three accounts: the bystander and the two friends.
    expectStoreWhole(server.dbPath(), 3);
    EXPECT_TRUE(bystander.unharmed()) << bystander.report();
}

}  // namespace
}  // namespace server::test
