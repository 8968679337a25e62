// Every family's bodies against byte images written by hand from the layout
// tables, and the refusals: short bodies and values out of range.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "WireImage.h"
#include "protocol/Messages.h"

namespace {

using namespace protocol;
using wire::At;
using wire::image;
using wire::le;
using wire::str;
using Bytes = std::vector<uint8_t>;

// One message body under test, with its C++ type hidden behind std::function so that different
// messages fit in one vector. decodesToExpected also compares the decoded value, while decodes
// reports acceptance alone, which is all the refusal tests need. layout carries the type's
// declared size separately from wire, so that the two can be checked against each other.
struct CodecCase {
    std::string name;
    Bytes wire;
    size_t layout;
    std::function<Bytes()> encodeExpected;
    std::function<bool(std::span<const uint8_t>)> decodesToExpected;
    std::function<bool(std::span<const uint8_t>)> decodes;
};

// Builds a case from a value and its bytes. T needs kBytes, a default constructor and operator==.
// The lambdas capture expected by copy because the caller's local objects are gone by the time a
// test runs them.
template <class T>
CodecCase codec(std::string name, T expected, Bytes wire) {
    return CodecCase{
        std::move(name),
        std::move(wire),
        T::kBytes,
        [expected] { return encodeBody(expected); },
        [expected](std::span<const uint8_t> b) {
            // A new object for each call means nothing left from an earlier decode can make the
            // comparison succeed.
            T got;
            return decodeBody(b, got) && got == expected;
        },
        [](std::span<const uint8_t> b) {
            T got;
            return decodeBody(b, got);
        },
    };
}

// Cases for login and user data. Each image gives a total size and a list of offset and bytes
// pairs; the places not listed must be zero, so filler written by an encoder is checked too.
std::vector<CodecCase> sessionCases() {
    // The image for this login also expects 2 at byte 4 and 'A' at byte 176. Neither is set here,
    // so both come from LoginRequest's defaults or its encoder.
    LoginRequest guest;
    guest.gameId = 3;
    guest.deviceId = "dev-1";
    guest.appVersion = "1.0";
    guest.packageName = "com.fivara";
    // Copying the guest login keeps the shared fields equal; the second image differs just by the
    // login type, account, password and rooted entries.
    LoginRequest qq = guest;
    qq.loginType = 1;
    qq.account = "qq_ABC";
    qq.password = "pw";
    qq.rooted = 1;

    user_back back;
    // Four different bytes make the byte order visible: the image starts 4, 3, 2, 1.
    back.userId = 0x01020304;
    back.nickname = "黑白";  // 6 bytes of UTF-8
    back.sex = 1;
    // A negative value checks that the sign fills all eight bytes at offset 136.
    back.points = -5;
    // This is 2 to the power 32, whose low four bytes are zero. If the field were cut to 32 bits
    // it would read as 0; the image expects a 1 in the fifth byte, at offset 148.
    back.gold = 0x100000000LL;
    back.secondCurrency = 7;
    back.profilePresent = 1;
    // 43200 is 0xA8C0, so the low byte 0xC0 comes first at offset 228.
    back.rewardCounter = 43200;

    user_back_ex ex{.userId = 9, .contact = "qq 123"};
    user_state state{.userId = 9, .gameId = 3, .roomId = 11, .state = 2, .deskId = 4, .seat = 1};
    // sex is one byte at offset 68, which leaves nickname and the texts after it at odd offsets:
    // 69, 133, 261 and 325. Padding added after sex would break the match.
    ExternalProfile profile{.userId = 9,
                            .account = "weixin_x",
                            .sex = 1,
                            .nickname = "n",
                            .avatarUrl = "http://a/b.png",
                            .province = "p",
                            .city = "c"};

    return {
        codec("login guest", guest,
              image(280, {{0, {3}},
                          {4, {2}},
                          {126, str("dev-1")},
                          {176, {'A'}},
                          {177, str("1.0")},
                          {209, str("com.fivara")}})),
        codec("login external", qq,
              image(280, {{0, {3}},
                          {4, {2}},
                          {8, {1}},
                          {12, str("qq_ABC")},
                          {76, str("pw")},
                          {126, str("dev-1")},
                          {176, {'A'}},
                          {177, str("1.0")},
                          {209, str("com.fivara")},
                          {276, {1}}})),
        codec("user_back", back,
              image(236, {{0, {4, 3, 2, 1}},
                          {4, {0xE9, 0xBB, 0x91, 0xE7, 0x99, 0xBD}},
                          {68, {1}},
                          {136, le(-5, 8)},
                          {144, {0, 0, 0, 0, 1}},
                          {152, {7}},
                          {160, {1}},
                          {228, {0xC0, 0xA8}}})),
        codec("user_back_ex", ex, image(196, {{0, {9}}, {4, str("qq 123")}})),
        codec("user_state", state,
              image(24, {{0, {9}}, {4, {3}}, {8, {11}}, {12, {2}}, {16, {4}}, {20, {1}}})),
        codec("return request", ReturnRequest{.userId = 9, .gameId = 3},
              Bytes{9, 0, 0, 0, 3, 0, 0, 0}),
        codec("nickname", NicknameChange{.userId = 9, .nickname = "Ann"},
              image(68, {{0, {9}}, {4, str("Ann")}})),
        codec("profile", profile,
              image(392, {{0, {9}},
                          {4, str("weixin_x")},
                          {68, {1}},
                          {69, str("n")},
                          {133, str("http://a/b.png")},
                          {261, str("p")},
                          {325, str("c")}})),
        codec("user id", UserIdBody{0xA1B2C3D4}, Bytes{0xD4, 0xC3, 0xB2, 0xA1}),
    };
}

// Cases for games, rooms and records. A roomId of -1 is included to show that it travels as four
// 0xFF bytes.
std::vector<CodecCase> hallCases() {
    // The set fields are spread out: people at byte 12, minPoints at 20, level at 32 and
    // showAdvert at 40. Bytes 16 to 19 and 36 to 39 must stay zero, so a field written one place
    // early or late fails the comparison.
    room_info room{.gameId = 3,
                   .roomId = 101,
                   .roomType = 4,
                   .people = 12,
                   .minPoints = 100,
                   .level = 2,
                   .showAdvert = 1};
    // 1500 is 0x05DC and appears as 0xDC, 0x05 at byte 8. The four counts differ from one another,
    // so two swapped fields would show.
    user_gamesinfo record{.userId = 9,
                          .gameId = 3,
                          .points = 1500,
                          .wins = 10,
                          .losses = 4,
                          .escapes = 1,
                          .draws = 2};
    return {
        codec("game and user", GameAndUserRequest{.gameId = 3, .userId = 9},
              Bytes{3, 0, 0, 0, 9, 0, 0, 0}),
        codec("room and user", RoomAndUserRequest{.roomId = -1, .userId = 9},
              Bytes{0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0}),
        codec(
            "room_info", room,
            image(44,
                  {{0, {3}}, {4, {101}}, {8, {4}}, {12, {12}}, {20, {100}}, {32, {2}}, {40, {1}}})),
        codec("user_gamesinfo", record,
              image(48, {{0, {9}},
                         {4, {3}},
                         {8, {0xDC, 0x05}},
                         {32, {10}},
                         {36, {4}},
                         {40, {1}},
                         {44, {2}}})),
    };
}

std::vector<CodecCase> tableCases() {
    // Neighbouring counters hold different values so that an exchange of two fields cannot go
    // unnoticed. points is 1200, or 0x04B0, and fills two bytes at offset 8.
    player_info player;
    player.userId = 77;
    player.points = 1200;
    player.wins = 3;
    player.losses = 2;
    player.escapes = 1;
    player.draws = 5;
    player.deskId = 8;
    player.seat = 1;
    player.gold = 50;
    player.secondCurrency = 6;
    player.sex = 1;
    player.nickname = "Bo";
    player.avatarUrl = "http://127.0.0.1/77.png";

    // A horizontal five from (3, 7) to (7, 7). All x values come first, from byte 16, and all y
    // values follow from byte 36; interleaved points would not match the image.
    GameOverStruct five;
    five.change[0] = 20;
    five.change[1] = -20;
    for (int i = 0; i < 5; ++i) {
        five.fiveX[i] = 3 + i;
        five.fiveY[i] = 7;
    }
    // With this set, the decode checks the winning points, which the refusals of a bad winning x
    // or y further down depend on.
    five.five = 1;

    // No five here, so the coordinates keep their defaults and the image has zeros there. The seat
    // that loses points is also the other one, which puts the negative change at byte 0.
    GameOverStruct timeout;
    timeout.change[0] = -10;
    timeout.change[1] = 10;
    timeout.reason = GameOverStruct::kTimeOut;

    CallReComeGameInfo station;
    station.board[0][0] = 1;    // (0, 0), the bottom-left point
    station.board[14][14] = 2;  // (14, 14), the top-right point
    // An off-diagonal cell tells the two indices apart: [7][6] lies at 16 + (7 * 15 + 6) * 4 =
    // 460, whereas swapped indices would put it at 404. The corner cells alone would not reveal a
    // swap.
    station.board[7][6] = 1;
    station.seatToMove = 1;
    station.secondsLeft = 25;
    station.lastX = 7;
    station.lastY = 6;
    station.drawsLeft = 3;
    station.pullBacksLeft = 2;

    // ValuesOutOfRangeAreRefused finds its starting bytes by these names, so renaming a case here
    // means renaming it there. The two answers to a request share RequestPullBackResult, once with
    // a point taken back and no previous move, once with nothing but the seat set.
    return {
        codec("move", MoveChessPieceStruct{.seat = 1, .x = 14, .y = 0, .stone = 2},
              Bytes{1, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}),
        codec("call move", CallMoveStruct{.seat = 0, .seconds = 30},
              Bytes{0, 0, 0, 0, 0, 0, 0, 0, 30, 0, 0, 0}),
        codec("pull back", RequestPullBack{1}, Bytes{1, 0, 0, 0}),
        codec("pull back agreed",
              RequestPullBackResult{
                  .seat = 0, .agreed = 1, .x = 5, .previousX = -1, .y = 9, .previousY = -1},
              image(28, {{0, {0}}, {4, {1}}, {8, {5}}, {12, le(-1)}, {16, {9}}, {20, le(-1)}})),
        codec("draw refused", RequestPullBackResult{.seat = 1}, image(28, {{0, {1}}})),
        codec("game over five", five,
              image(64, {{0, {20}},
                         {8, le(-20, 8)},
                         {16, {3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 7}},
                         {36, {7, 0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0, 7}},
                         {60, {1}}})),
        codec("game over time", timeout, image(64, {{0, le(-10, 8)}, {8, {10}}, {56, {1}}})),
        codec("chat", GameChatStruct{.phrase = 7, .seat = 1}, Bytes{7, 0, 0, 0, 1, 0, 0, 0}),
        codec("board skin", PropUseInfo{.userId = 77, .seat = 1, .boardSkin = 5},
              image(256, {{0, {77}}, {4, {1}}, {8, {5}}})),
        codec("prepare", PrepareRequest{.userId = 77, .seat = 1, .ready = 1},
              image(96, {{0, {77}}, {8, {1}}, {12, {1}}})),
        codec("user prepare", UserPrepare{.userId = 77, .seat = 0, .ready = 1},
              image(96, {{0, {77}}, {12, {1}}})),
        codec("player_info", player,
              image(260, {{0, {77}},
                          {8, {0xB0, 0x04}},
                          {16, {3}},
                          {20, {2}},
                          {24, {1}},
                          {28, {5}},
                          {32, {8}},
                          {36, {1}},
                          {40, {50}},
                          {48, {6}},
                          {56, {1}},
                          {57, str("Bo")},
                          {121, str("http://127.0.0.1/77.png")}})),
        codec("station kind", GameStation{0x4062}, image(12, {{8, {0x62, 0x40}}})),
        codec("table state", station,
              image(948, {{8, {0x61, 0x40}},
                          {16, {1}},                       // [0][0]
                          {16 + (7 * 15 + 6) * 4, {1}},    // [7][6]
                          {16 + (14 * 15 + 14) * 4, {2}},  // [14][14]
                          {920, {1}},
                          {924, {25}},
                          {928, {7}},
                          {932, {6}},
                          {940, {3}},
                          {944, {2}}})),
    };
}

std::vector<CodecCase> storeCases() {
    // The first and last id slots are filled to pin both ends of the array: slot 0 at byte 8 and
    // slot 63 at 8 + 63 * 4 = 260, directly before firstValues at 264. 1025 is 0x0401 and 3650 is
    // 0x0E42, both stored low byte first.
    _user_buy_info_get props;
    props.userId = 9;
    props.gameId = 3;
    props.propIds[0] = 1025;
    props.firstValues[0] = 1;
    props.secondValues[0] = 3650;
    props.propIds[63] = 1029;

    // Slot 1 shows how the prices alternate: 80 is expected at byte 272 and 100 right after it at
    // 276. Two separate price arrays would put the second value much further on.
    _request_store_price_result prices;
    prices.propIds[1] = 1026;
    prices.currentPrices[1] = 80;
    prices.regularPrices[1] = 100;

    return {
        codec("currency update",
              CurrencyUpdate{.userId = 9,
                             .gameId = 3,
                             .gold = 31,
                             .secondCurrency = 2,
                             .points = 1500,
                             .kind = 2},
              Bytes{9, 0, 0, 0, 3, 0, 0, 0, 31, 0, 0, 0, 2, 0, 0, 0, 0xDC, 5, 0, 0, 2, 0, 0, 0}),
        codec("video reward",
              CurrencyChangeRequest{.gameId = 3, .userId = 9, .goldChange = 1, .reason = 3},
              Bytes{3, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}),
        codec("buy skin",
              BuyRequest{.gameId = 3,
                         .userId = 9,
                         .goldChange = -120,
                         .propId = 1025,
                         .count = 1,
                         .days = 3650},
              image(28, {{0, {3}},
                         {4, {9}},
                         {8, le(-120)},
                         {16, {0x01, 0x04}},
                         {20, {1}},
                         {24, {0x42, 0x0E}}})),
        codec("props", props,
              image(776, {{0, {9}},
                          {4, {3}},
                          {8, {0x01, 0x04}},
                          {8 + 63 * 4, {0x05, 0x04}},
                          {264, {1}},
                          {520, {0x42, 0x0E}}})),
        codec("prices", prices,
              image(776, {{8 + 4, {0x02, 0x04}}, {264 + 8, {80}}, {264 + 12, {100}}})),
    };
}

// Cases for tables made for friends. The same desk value is used alone and inside
// FriendDeskJoined: with result 0 the bytes equal the plain desk image, and with result 3 only
// byte 28 changes. A refusal carries its code at byte 28 as well, but in a body of 32 bytes
// instead of 156.
std::vector<CodecCase> friendTableCases() {
    _friend_desk_rsp desk{.roomId = 4001, .deskId = 2, .ownerId = 9, .text = "482913"};
    return {
        codec("create", FriendTableCreate{.gameId = 3, .userId = 9, .roomId = -1},
              image(140, {{0, {3}}, {4, {9}}, {8, le(-1)}})),
        codec("join", FriendTableJoin{.gameId = 3, .userId = 9, .roomId = 4001, .code = "482913"},
              image(32, {{0, {3}}, {4, {9}}, {8, {0xA1, 0x0F}}, {16, str("482913")}})),
        codec("desk", desk,
              image(156, {{0, {0xA1, 0x0F}}, {4, {2}}, {8, {9}}, {12, str("482913")}})),
        codec("joined", FriendDeskJoined{.desk = desk, .result = 0},
              image(156, {{0, {0xA1, 0x0F}}, {4, {2}}, {8, {9}}, {12, str("482913")}})),
        codec("joined with result", FriendDeskJoined{.desk = desk, .result = 3},
              image(156, {{0, {0xA1, 0x0F}}, {4, {2}}, {8, {9}}, {12, str("482913")}, {28, {3}}})),
        codec("not joined", FriendDeskRefused{FriendDeskRefused::kNoSuchTable},
              image(32, {{28, {2}}})),
    };
}

std::vector<CodecCase> allCases() {
    std::vector<CodecCase> all;
    // The family functions share one signature, so the braced list deduces to function pointers. A
    // new family has to be added here to be covered by the tests that walk over every case.
    for (auto family : {sessionCases, hallCases, tableCases, storeCases, friendTableCases}) {
        // The temporary vector lives until its loop ends, so its elements can be moved out.
        for (CodecCase& c : family()) all.push_back(std::move(c));
    }
    return all;
}

// Checks both directions against the same bytes. An encode and a decode that share a mistake would
// still agree with each other, but not with the image.
TEST(BodyTest, EveryFamilyMatchesItsHandWrittenBytes) {
    for (const CodecCase& c : allCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.wire.size(), c.layout);
        EXPECT_EQ(c.encodeExpected(), c.wire);
        EXPECT_TRUE(c.decodesToExpected(c.wire));
        // A longer body (a newer server) still reads; the extra bytes are not looked at.
        Bytes longer = c.wire;
        // The added bytes are 0xEE, not zero, so a decode that took a value from them would no
        // longer equal the expected object.
        longer.resize(longer.size() + 8, 0xEE);
        EXPECT_TRUE(c.decodesToExpected(longer));
    }
}

TEST(BodyTest, BodiesShorterThanTheirLayoutAreRefused) {
    for (const CodecCase& c : allCases()) {
        SCOPED_TRACE(c.name);
        // Tries an empty body, half a body and one byte less than needed; for 28 bytes that is 0,
        // 14 and 27. The last length can cut into trailing filler, so a decode has to count
        // skipped bytes too.
        for (size_t n : {size_t{0}, c.wire.size() / 2, c.wire.size() - 1}) {
            EXPECT_FALSE(c.decodes(std::span(c.wire).first(n))) << n << " bytes";
        }
    }
}

// Each entry overwrites one spot in a body that is otherwise accepted, so the refusal can be put
// down to that value.
TEST(BodyTest, ValuesOutOfRangeAreRefused) {
    struct Refusal {
        const char* caseName;
        size_t offset;
        Bytes bytes;
    };
    // Offsets count from the start of the body. In "table state", 16 + 4 * 100 is cell [6][10] and
    // 16 + 4 * 224 is [14][14]; changing byte 8 alone turns the kind 0x4061 into 0x4062. For "pull
    // back agreed", a 3 at byte 12 leaves previousY at -1, which makes half a point.
    const Refusal refusals[] = {
        {"move", 0, le(2)},                     // seat
        {"move", 0, le(-1)},                    // seat
        {"move", 4, le(15)},                    // x
        {"move", 8, le(-1)},                    // y
        {"move", 12, le(0)},                    // stone: an empty point is no move
        {"move", 12, le(3)},                    // stone
        {"call move", 0, le(2)},                // seat to move
        {"pull back", 0, le(5)},                // seat
        {"pull back agreed", 4, {2}},           // answer
        {"pull back agreed", 8, le(15)},        // x taken back
        {"pull back agreed", 16, le(-1)},       // y taken back
        {"pull back agreed", 12, le(3)},        // previous move half present
        {"pull back agreed", 20, le(15)},       // previous y
        {"game over five", 16 + 8, le(15)},     // a winning x
        {"game over five", 36, le(-1)},         // a winning y
        {"game over five", 56, le(4)},          // reason
        {"game over time", 56, le(-1)},         // reason
        {"chat", 0, le(0)},                     // phrase
        {"chat", 0, le(8)},                     // phrase
        {"chat", 4, le(2)},                     // seat
        {"board skin", 8, le(6)},               // skin
        {"board skin", 4, le(-1)},              // seat
        {"prepare", 12, le(2)},                 // ready
        {"prepare", 8, le(2)},                  // seat
        {"user prepare", 12, {2}},              // ready
        {"player_info", 36, le(2)},             // seat
        {"table state", 8, {0x62}},             // station kind
        {"table state", 16 + 4 * 100, {3}},     // a cell
        {"table state", 16 + 4 * 224, le(-1)},  // the last cell
        {"table state", 920, le(2)},            // seat to move
        {"table state", 928, le(15)},           // last x
        {"table state", 932, le(-2)},           // last y
        {"user_state", 20, le(2)},              // seat while playing
    };
    std::map<std::string, CodecCase> byName;
    // The key is copied from c.name before the case is moved, because a pair constructs its first
    // member first. Names must be unique, since emplace keeps the first entry and drops a later
    // one.
    for (CodecCase& c : allCases()) byName.emplace(c.name, std::move(c));
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(std::string(r.caseName) + " at " + std::to_string(r.offset));
        // at throws on an unknown name, so a misspelt entry fails the test instead of testing an
        // empty case.
        const CodecCase& c = byName.at(r.caseName);
        Bytes bad = c.wire;
        // The copy does not grow the body, so offset plus the number of bytes must stay within it.
        std::copy(r.bytes.begin(), r.bytes.end(), bad.begin() + r.offset);
        EXPECT_FALSE(c.decodes(bad));
    }
}

TEST(BodyTest, ValuesAtTheEdgesOfTheirRangesAreTaken) {
    // (0, 0) is the bottom-left point, (14, 14) the top-right; a game over
    // without a five does not look at its winning points.
    MoveChessPieceStruct m;
    EXPECT_FALSE(decodeBody(Bytes(16, 0), m));  // stone 0: an empty point
    EXPECT_TRUE(decodeBody(Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, m));
    EXPECT_TRUE(decodeBody(Bytes{0, 0, 0, 0, 14, 0, 0, 0, 14, 0, 0, 0, 1, 0, 0, 0}, m));
    EXPECT_EQ(m, (MoveChessPieceStruct{0, 14, 14, 1}));

    GameOverStruct draw;
    // The first winning point is (-1, 99), off the board on both axes. It is accepted because the
    // five field at byte 60 is zero.
    Bytes drawBytes = image(64, {{16, le(-1)}, {36, le(99)}});
    EXPECT_TRUE(decodeBody(drawBytes, draw));
    EXPECT_FALSE(draw.hasFive());

    user_state away;
    // A seat of -1 is fine with state 0, while the refusal list above has seat 2 turned down with
    // state 2.
    EXPECT_TRUE(decodeBody(image(24, {{12, {0}}, {20, le(-1)}}), away));
}

TEST(BodyTest, ARefusedBodyLeavesTheTargetAsItWas) {
    player_info p;
    p.nickname = "kept";
    // Seat 7 at byte 36 is the invalid value. By the time the seat is checked, the decode has
    // already read "new" from byte 57, so this fails if it reads straight into the caller's
    // object.
    Bytes bad = image(260, {{36, {7}}, {57, str("new")}});
    EXPECT_FALSE(decodeBody(bad, p));
    EXPECT_EQ(p.nickname, "kept");
}

}  // namespace
