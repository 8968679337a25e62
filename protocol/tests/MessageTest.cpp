// Whole messages: record lists, the routing prefix, text fields, the friend
// table's result byte, and the per-command check of the catalogue.
#include <gtest/gtest.h>

#include <vector>

#include "WireImage.h"
#include "protocol/Catalogue.h"
#include "protocol/Messages.h"

namespace {

using namespace protocol;
using wire::image;
using wire::le;
using wire::str;
using Bytes = std::vector<uint8_t>;

// Joins the parts in the order given, so an expected body can be built from a prefix, records and
// stray bytes written separately.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One 44-byte room record with its id at offset 4 and its type at offset 8; every other byte is
// zero.
Bytes roomImage(int32_t roomId, int32_t type) {
    return image(44, {{4, le(roomId)}, {8, le(type)}});
}

// listCount takes the length of the whole payload, so the 4 head bytes come off before the
// division: (136 - 4) / 44 = 3. With 42 more bytes, 174 / 44 still gives 3.
TEST(ListTest, CountsOnlyWholeRecords) {
    // A room list of 3 records has a payload of 4 + 132 bytes.
    EXPECT_EQ(listCount(4 + 132, room_info::kBytes), 3u);
    // 42 stray bytes make no fourth record (136 + 42 = 178, and 178 / 44 would be 4).
    EXPECT_EQ(listCount(4 + 132 + 42, room_info::kBytes), 3u);
    // Three bytes are less than the head alone. The count must be 0 here, not the huge number an
    // unsigned 3 - 4 would wrap to.
    EXPECT_EQ(listCount(3, room_info::kBytes), 0u);

    // decodeList gets only what follows the head: 3 * 44 + 42 = 174 bytes, of which the last 42
    // are ignored.
    Bytes body = concat({roomImage(1, 1), roomImage(2, 1), roomImage(9, 4), Bytes(42, 0xEE)});
    std::vector<room_info> rooms;
    ASSERT_TRUE(decodeList(body, rooms));
    ASSERT_EQ(rooms.size(), 3u);
    EXPECT_EQ(rooms[2].roomId, 9);
    EXPECT_EQ(rooms[2].roomType, room_info::kFriendRoomType);

    // An empty body is a valid list, and it must clear the three rooms left over from the decode
    // above.
    ASSERT_TRUE(decodeList(std::span<const uint8_t>(), rooms));
    EXPECT_TRUE(rooms.empty());
}

// The byte at offset 36 of a player record is the seat. 1 is accepted and 2 refuses the list, even
// though the record before it is good.
TEST(ListTest, OneBadRecordRefusesTheList) {
    Bytes good = image(260, {{36, {1}}});
    Bytes badSeat = image(260, {{36, {2}}});
    // Starts with one element, so that an untouched vector can be told from one that was cleared
    // or partly filled.
    std::vector<player_info> players(1);
    EXPECT_FALSE(decodeList(concat({good, badSeat}), players));
    EXPECT_EQ(players.size(), 1u);  // untouched

    // The other direction: a default player becomes 260 zero bytes, and seat 1 sets just the byte
    // at offset 36.
    ByteWriter w;
    std::vector<player_info> two(2);
    two[1].seat = 1;
    encodeList<player_info>(w, two);
    EXPECT_EQ(w.take(), concat({image(260, {}), good}));
}

// A routed message is 4 head bytes, 12 prefix bytes and then the body, here 16 bytes, which makes
// 32 in all. Numbers are little-endian, so user id 0x01020304 is written 4, 3, 2, 1.
TEST(RoutingTest, TableSendsCarryThePrefixBetweenHeadAndBody) {
    RoutingPrefix route{.roomId = 101, .deskId = 7, .userId = 0x01020304};
    MoveChessPieceStruct move{.seat = 0, .x = 7, .y = 8, .stone = 1};
    Bytes expected = {1,   1, 0x22, 0x40,  // head: command 0x4022
                      101, 0, 0,    0,     // room id
                      7,   0, 0,    0,     // desk id
                      4,   3, 2,    1,     // user id
                      0,   0, 0,    0,    7, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(makeTableMessage(kCmdMove, route, move), expected);
    // And read back apart on the server's side.
    message_head head;
    RoutingPrefix back;
    std::span<const uint8_t> afterHead, body;
    ASSERT_TRUE(splitPayload(expected, head, afterHead));
    EXPECT_EQ(head, (message_head{1, 1, kCmdMove}));
    ASSERT_TRUE(splitRouted(afterHead, back, body));
    EXPECT_EQ(back, route);
    MoveChessPieceStruct got;
    EXPECT_TRUE(decodeBody(body, got));
    EXPECT_EQ(got, move);
    // One byte too few for each step: the head needs 4 bytes and the prefix 12.
    EXPECT_FALSE(splitPayload(std::span(expected).first(3), head, afterHead));
    EXPECT_FALSE(splitRouted(afterHead.first(11), back, body));

    // Built straight into its frame, the message is the same as framed afterwards.
    EXPECT_EQ(makeTableFrame(kCmdMove, route, move, 0x5A3C96E1u),
              encodeFrame(expected, 0x5A3C96E1u));
    EXPECT_EQ(makeFrame(kCmdMoveMade, move, 7u), encodeFrame(makeMessage(kCmdMoveMade, move), 7u));
    // A message without the prefix has its body right behind the head, so the expected bytes skip
    // the first 16 (head and prefix) of the routed image.
    EXPECT_EQ(makeMessage(kCmdMoveMade, move),
              concat({Bytes{1, 1, 0x23, 0x40}, Bytes(expected.begin() + 16, expected.end())}));

    struct Code {
        uint16_t cmd;
        bool routed;
    };
    // Whether the prefix is there depends on the code alone. The client's move 0x4022 has it,
    // while the server's 0x4023 with the same body does not.
    for (Code c : {Code{0x4021, false}, Code{0x4022, true}, Code{0x4023, false}, Code{0x4024, true},
                   Code{0x4025, true}, Code{0x4026, true}, Code{0x4027, true}, Code{0x4028, true},
                   Code{0x4039, false}, Code{0x4040, true}, Code{0x4041, true}, Code{0x4050, true},
                   Code{0x4051, false}, Code{0xB002, false}, Code{0xB103, false}}) {
        EXPECT_EQ(carriesRoutingPrefix(c.cmd), c.routed) << std::hex << c.cmd;
    }
}

// Being in the friend range and being answered by the friend system are two separate questions:
// 0xBA10 and 0xBA44 lie in the range but are not answered.
TEST(RoutingTest, FriendCodesReachTheFriendSystemByTheirLists) {
    struct Code {
        uint16_t cmd;
        bool friendRange, answered;
    };
    // The last rows test the upper edge of the range: 0xBA72 still belongs to it and 0xBA73 does
    // not.
    for (Code c : {Code{0xBA10, true, false}, Code{0xBA11, true, true}, Code{0xBA31, true, true},
                   Code{0xBA42, true, true}, Code{0xBA43, true, true}, Code{0xBA44, true, false},
                   Code{0xBA47, true, true}, Code{0xBA48, true, true}, Code{0xBA4D, true, true},
                   Code{0xBA51, true, true}, Code{0xBA5B, true, true}, Code{0xBA5C, true, true},
                   Code{0xBA65, true, true}, Code{0xBA72, true, true}, Code{0xBA73, false, false},
                   Code{0x4022, false, false}}) {
        SCOPED_TRACE(c.cmd);
        EXPECT_EQ(isFriendCommand(c.cmd), c.friendRange);
        EXPECT_EQ(friendSystemAnswers(c.cmd), c.answered);
    }
    EXPECT_STREQ(commandName(0x4022), "0x4022 move");
    // A friend code gets the name of its whole range, without its number, unlike the move above.
    EXPECT_STREQ(commandName(0xBA5A), "friend system");
    EXPECT_STREQ(commandName(0x9999), "unknown");
}

TEST(TextFieldTest, TextsAreBoundedTerminatedAndNeverCutInACharacter) {
    struct Case {
        Bytes field;
        const char* text;
    };
    const Case reads[] = {
        {{'a', 'b', 0, 'x', 'y'}, "ab"},                  // the text ends at the first zero
        {{'a', 'b', 'c', 'd', 'e'}, "abcd"},              // no terminator: the last byte is one
        {{'a', 'b', 0xE9, 0xBB, 0x91}, "ab"},             // and a cut character goes whole
        {{'a', 0xE9, 0xBB, 0x91, 'z'}, "a\xE9\xBB\x91"},  // a whole one stays
    };
    for (const Case& c : reads) {
        ByteReader r(c.field);
        // Starts with other text, to show that reading replaces the string and does not append to
        // it.
        std::string got = "old";
        ASSERT_TRUE(r.text(got, c.field.size()));
        EXPECT_EQ(got, c.text);
        // The reader moves past the whole field even where the text ends early; otherwise the next
        // field would be read from the wrong offset.
        EXPECT_EQ(r.remaining(), 0u);
    }

    // The two letters and the 3-byte character are 5 bytes and need a sixth for the terminator.
    // The character is dropped whole, and zeros fill the field up to its 5 bytes.
    ByteWriter w;
    w.text("ab\xE9\xBB\x91", 5);  // 5 bytes of text do not fit before the terminator
    w.text("abc", 4);
    EXPECT_EQ(w.take(), (Bytes{'a', 'b', 0, 0, 0, 'a', 'b', 'c', 0}));
}

// The 20-character text is cut to 15 characters in bytes 12 to 26, with its terminator at 27. That
// leaves byte 28 free for the result.
TEST(FriendDeskTest, TheJoinResultSitsBehindAShortenedText) {
    _friend_desk_rsp desk{
        .roomId = 4001, .deskId = 2, .ownerId = 9, .text = "0123456789ABCDEFGHIJ"};
    Bytes joined = encodeBody(FriendDeskJoined{.desk = desk, .result = 1});
    ASSERT_EQ(joined.size(), 156u);
    EXPECT_EQ(joined[27], 0);  // the text's terminator
    EXPECT_EQ(joined[28], 1);  // the result byte

    // A reader that takes the body as the plain record still finds the code.
    _friend_desk_rsp plain;
    ASSERT_TRUE(decodeBody(joined, plain));
    EXPECT_EQ(plain.text, "0123456789ABCDE");
    EXPECT_EQ(plain.roomId, 4001);
}

// wellFormed judges the bytes after the head by command and sender together, so one code can have
// two layouts: 0xB101 is a list from the server and a request from the client.
TEST(CatalogueTest, EachCommandTakesItsOwnLayoutFromItsOwnSender) {
    Bytes route = concat({le(101), le(7), le(9)});
    Bytes move = concat({le(0), le(7), le(8), le(1)});
    struct Case {
        const char* what;
        uint16_t cmd;
        Sender from;
        Bytes afterHead;
        bool ok;
    };
    // The two 0x4013 rows differ only in the value at offset 8: 0x4062 passes with 12 bytes, while
    // 0x4061 needs more than 12 and is refused. Login needs its full 280 bytes, so 279 fail.
    const Case cases[] = {
        {"client move with prefix", 0x4022, Sender::Client, concat({route, move}), true},
        {"client move without prefix", 0x4022, Sender::Client, move, false},
        {"server move", 0x4023, Sender::Server, move, true},
        {"the server never sends 0x4022", 0x4022, Sender::Server, move, false},
        {"client chat", 0x4040, Sender::Client, concat({route, le(3), le(1)}), true},
        {"server chat, bad phrase", 0x4040, Sender::Server, concat({le(9), le(1)}), false},
        {"heartbeat, empty", 0xC005, Sender::Client, {}, true},
        {"game start, not read", 0x4020, Sender::Server, {1, 2, 3}, true},
        {"station of another kind", 0x4013, Sender::Server, image(12, {{8, {0x62, 0x40}}}), true},
        {"running station, cut short", 0x4013, Sender::Server, image(12, {{8, {0x61, 0x40}}}),
         false},
        {"empty room list", 0xB101, Sender::Server, {}, true},
        {"room list request", 0xB101, Sender::Client, concat({le(3), le(9)}), true},
        {"login, short", 0xA008, Sender::Client, Bytes(279, 0), false},
        {"login", 0xA008, Sender::Client, Bytes(280, 0), true},
        {"join refused", 0xB11C, Sender::Server, image(32, {{28, {1}}}), true},
        {"gateway reply", 0x1010, Sender::Server, Bytes{127, 0, 0, 1, 0x9C, 0x18}, true},
        {"friend range", 0xBA10, Sender::Client, Bytes(28, 0), false},
        {"unknown", 0x7777, Sender::Client, {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wellFormed(c.cmd, c.from, c.afterHead), c.ok) << c.what;
    }
}

}  // namespace
