// The logged-in user's cache: login replies, amounts, records per game, table
// players, props, nickname, and what an account switch drops.
#include <gtest/gtest.h>

#include <string>

#include "lobby/AccountSwitch.h"
#include "lobby/SaveUserInfoModule.h"

namespace {

// Drives the cache of the logged-in user the way server replies would: a login reply sets whose
// data it is, and amounts, game records, table players and props are then added around it. The
// helpers build small records, and most tests use a cache of their own. Two rules run through the
// checks: a record with a known key is overwritten at its old address, and a login reply with
// another user id drops what belonged to the previous one.
protocol::user_back logon(uint32_t userId, const std::string& nickname = "Ann") {
    protocol::user_back r;
    r.userId = userId;
    r.nickname = nickname;
    r.sex = 1;
    r.points = 100;
    r.gold = 20;
    r.secondCurrency = 3;
    return r;
}

// Amounts are left at their defaults, so a later change in them can only come from the cache.
protocol::player_info player(uint32_t userId, int32_t seat, const std::string& nickname = "P") {
    protocol::player_info p;
    p.userId = userId;
    p.seat = seat;
    p.nickname = nickname;
    return p;
}

protocol::user_gamesinfo games(int32_t gameId, int32_t wins) {
    protocol::user_gamesinfo g;
    g.userId = 7;
    g.gameId = gameId;
    g.wins = wins;
    return g;
}

TEST(UserInfoCache, EverythingIsAbsentBeforeTheServerSaidIt) {
    SaveUserInfoModule cache;
    EXPECT_EQ(cache.getUserLogonResult(), nullptr);
    EXPECT_EQ(cache.getUserLogonResultEx(), nullptr);
    EXPECT_EQ(cache.getUserPropInfo(), nullptr);
    EXPECT_EQ(cache.getOneselfInfo(), nullptr);
    EXPECT_EQ(cache.findGamesInfo(3), nullptr);
    EXPECT_EQ(cache.getPlayerInfo_1(0), nullptr);
    EXPECT_EQ(cache.getGamesCount(), 0);
    EXPECT_EQ(cache.getPlayerCount(), 0);
    EXPECT_FALSE(cache.getGoldAndDiamondChange());

    // A table player without a login reply is nobody's own record.
    cache.addPlayerInfo(player(7, 0));
    EXPECT_EQ(cache.getOneselfInfo(), nullptr);

    // Amounts before any login reply change nothing, flag included.
    cache.updatGoldAndDiamond(1, 2, 3);
    EXPECT_FALSE(cache.getGoldAndDiamondChange());
    // The player sits at the table, yet without a login reply the cache cannot tell that this
    // record is the user's own.
    EXPECT_EQ(cache.findPlayerInfo(7)->gold, 0);
    cache.changeNickName("Bob");
    // A nickname change must not create a login reply out of nothing.
    EXPECT_EQ(cache.getUserLogonResult(), nullptr);
}

TEST(UserInfoCache, ALaterLoginReplyOfTheSameUserOverwritesInPlace) {
    SaveUserInfoModule cache;
    cache.setUserLogonResult(logon(7, "Ann"));
    // Kept across the second reply to show that the record is overwritten and not replaced by a
    // new one.
    const protocol::user_back* first = cache.getUserLogonResult();
    cache.addGamesInfo(games(3, 1));
    cache.setUserLogonResult(logon(7, "Ann2"));
    EXPECT_EQ(cache.getUserLogonResult(), first);
    EXPECT_EQ(first->nickname, "Ann2");
    // A re-login of the same account keeps what the caches hold.
    EXPECT_NE(cache.findGamesInfo(3), nullptr);
}

TEST(UserInfoCache, AmountsGoIntoTheLoginReplyAndTheOwnTableRecordOnly) {
    SaveUserInfoModule cache;
    cache.setUserLogonResult(logon(7));
    cache.addPlayerInfo(player(7, 0));
    cache.addPlayerInfo(player(8, 1));

    // The arguments are gold, second currency and points, in that order.
    cache.updatGoldAndDiamond(-5, 40, 1500);
    const protocol::user_back* me = cache.getUserLogonResult();
    EXPECT_EQ(me->gold, -5);  // widened with its sign
    EXPECT_EQ(me->secondCurrency, 40);
    EXPECT_EQ(me->points, 1500);
    EXPECT_TRUE(cache.getGoldAndDiamondChange());
    const protocol::player_info* own = cache.getOneselfInfo();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->userId, 7u);
    EXPECT_EQ(own->gold, -5);
    EXPECT_EQ(own->secondCurrency, 40);
    EXPECT_EQ(own->points, 1500);
    // Another player at the same table must not receive the user's amounts.
    EXPECT_EQ(cache.findPlayerInfo(8)->points, 0);

    // The flag stays set after an update until a caller clears it like this.
    cache.setGoldAndDiamondChange(false);
    EXPECT_FALSE(cache.getGoldAndDiamondChange());
}

TEST(UserInfoCache, RecordsAndPlayersAreKeyedAndOverwrittenInPlace) {
    SaveUserInfoModule cache;
    cache.addGamesInfo(games(3, 1));
    cache.addGamesInfo(games(5, 2));
    // Held while game 3 is overwritten: the pointer must stay valid and show the new 9 wins.
    const protocol::user_gamesinfo* game3 = cache.findGamesInfo(3);
    cache.addGamesInfo(games(3, 9));
    EXPECT_EQ(cache.getGamesCount(), 2);
    EXPECT_EQ(cache.findGamesInfo(3), game3);
    EXPECT_EQ(game3->wins, 9);

    cache.addPlayerInfo(player(7, 1, "me"));
    cache.addPlayerInfo(player(8, 0, "other"));
    const protocol::player_info* seven = cache.findPlayerInfo(7);
    cache.addPlayerInfo(player(7, 0, "me again"));  // same user: overwritten, order kept
    EXPECT_EQ(cache.getPlayerCount(), 2);
    EXPECT_EQ(cache.findPlayerInfo(7), seven);
    EXPECT_EQ(seven->nickname, "me again");
    EXPECT_EQ(cache.getPlayerInfo_1(0), seven);
    EXPECT_EQ(cache.getPlayerInfo_1(1)->userId, 8u);
    // Index 2 equals the count of players, the first one out of range.
    EXPECT_EQ(cache.getPlayerInfo_1(2), nullptr);
    EXPECT_EQ(cache.getPlayerInfo_1(-1), nullptr);
    // The first player on the seat; nobody on another.
    EXPECT_EQ(cache.getPlayerInfo(0), seven);
    // User 7 moved from seat 1 to seat 0 when overwritten, so both players now share seat 0 and
    // seat 1 is empty. On seat 0 user 7 wins as the earlier entry.
    EXPECT_EQ(cache.getPlayerInfo(1), nullptr);

    const protocol::player_info* eight = cache.findPlayerInfo(8);
    cache.clearPlayer(7);
    EXPECT_EQ(cache.findPlayerInfo(7), nullptr);
    EXPECT_EQ(cache.findPlayerInfo(8), eight);  // the others stay where they were
    // An unknown id is no error and removes nobody.
    cache.clearPlayer(99);
    EXPECT_EQ(cache.getPlayerCount(), 1);
    // Without an id the whole table is cleared.
    cache.clearPlayer();
    EXPECT_EQ(cache.getPlayerCount(), 0);
}

TEST(UserInfoCache, PropValuesAreFoundBySlotAndOtherwiseLeftAsTheCallerSetThem) {
    SaveUserInfoModule cache;
    int32_t first = 0;
    int32_t second = 0;
    cache.getUserPropInfo(1025, first, second);  // no table yet
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);

    protocol::_user_buy_info_get props;
    // Slot 5, not the first, so the lookup has to search by id; the values are taken from the same
    // slot of the parallel arrays.
    props.propIds[5] = 1025;
    props.firstValues[5] = 1;
    props.secondValues[5] = 3650;
    props.firstValues[6] = 77;  // an empty slot (prop id 0) with stray values
    cache.setUserPropInfo(props);
    ASSERT_NE(cache.getUserPropInfo(), nullptr);

    cache.getUserPropInfo(1025, first, second);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3650);
    // The outputs start at -9 to show that a miss does not write them. Id 0 is the tricky one: it
    // equals the id of the empty slot 6 and must not pick up its stray 77.
    for (int32_t absent : {1026, 0, -1}) {
        first = -9;
        second = -9;
        cache.getUserPropInfo(absent, first, second);
        EXPECT_EQ(first, -9) << absent;
        EXPECT_EQ(second, -9) << absent;
    }
}

TEST(UserInfoCache, NicknameChangesAreBoundedToTheirFieldAndEmptyOnesIgnored) {
    SaveUserInfoModule cache;
    cache.setUserLogonResult(logon(7, "Ann"));
    cache.changeNickName("");
    EXPECT_EQ(cache.getUserLogonResult()->nickname, "Ann");
    // Two bytes long as a string, but text in a fixed field ends at the first zero byte, so
    // nothing is left of it.
    cache.changeNickName(std::string("\0x", 2));  // empty as a field holds it
    EXPECT_EQ(cache.getUserLogonResult()->nickname, "Ann");

    cache.changeNickName("Bob");
    EXPECT_EQ(cache.getUserLogonResult()->nickname, "Bob");

    // 22 three-byte characters are 66 bytes: 21 of them fit in 63, none cut.
    std::string longName;
    for (int i = 0; i < 22; ++i) longName += "\xE5\x90\x8D";
    cache.changeNickName(longName);
    // The cut falls on a character boundary: 63 bytes are exactly 21 characters of 3 bytes.
    EXPECT_EQ(cache.getUserLogonResult()->nickname, longName.substr(0, 63));
    cache.changeSex(0);
    EXPECT_EQ(cache.getUserLogonResult()->sex, 0);
}

TEST(UserInfoCache, TextsOfHandBuiltRecordsAreKeptAsTheirWireFieldsHoldThem) {
    SaveUserInfoModule cache;
    cache.setUserLogonResult(logon(7, std::string(100, 'n')));
    // A login reply is bounded on storing too, so 100 bytes become 63.
    EXPECT_EQ(cache.getUserLogonResult()->nickname, std::string(63, 'n'));

    protocol::user_back_ex ex;
    ex.userId = 7;
    // The explicit length keeps the zero byte at position 4 inside the string; only the "call"
    // before it survives.
    ex.contact = std::string("call\0 me", 8);
    cache.setUserLogonResultEx(ex);
    EXPECT_EQ(cache.getUserLogonResultEx()->contact, "call");

    protocol::player_info p = player(8, 1, std::string(70, 'p'));
    p.avatarUrl = "http://127.0.0.1/" + std::string(300, 'a');
    cache.addPlayerInfo(p);
    EXPECT_EQ(cache.findPlayerInfo(8)->nickname.size(), 63u);
    // The address is far longer than its field and is cut to 138 bytes, a limit apart from the
    // nickname's 63.
    EXPECT_EQ(cache.findPlayerInfo(8)->avatarUrl.size(), 138u);
}

TEST(UserInfoCache, ALoginReplyOfAnotherUserDropsThePreviousAccount) {
    SaveUserInfoModule cache;
    cache.setUserLogonResult(logon(7));
    protocol::user_back_ex ex;
    ex.userId = 7;
    cache.setUserLogonResultEx(ex);
    cache.addGamesInfo(games(3, 4));
    cache.addPlayerInfo(player(7, 0));
    cache.setUserPropInfo(protocol::_user_buy_info_get{});
    // Raises the change flag, so that finding it lowered below proves the account switch reset it.
    cache.updatGoldAndDiamond(1, 1, 1);
    cache.setHaoYouStatis("liaotian");

    // The different user id triggers the clearing. It has to happen before the new reply is
    // stored, since the reply for user 8 must be there afterwards.
    cache.setUserLogonResult(logon(8, "Bea"));
    EXPECT_EQ(cache.getUserLogonResult()->userId, 8u);
    EXPECT_EQ(cache.getUserLogonResultEx(), nullptr);
    EXPECT_EQ(cache.findGamesInfo(3), nullptr);
    EXPECT_EQ(cache.getPlayerCount(), 0);
    EXPECT_EQ(cache.getUserPropInfo(), nullptr);
    EXPECT_FALSE(cache.getGoldAndDiamondChange());
    // The run's friend-action counts are not the account's.
    EXPECT_EQ(cache.getHaoYouStatis().get("liaotian"), 1);
}

TEST(UserInfoCache, SwitchingAccountClearsTheSharedCachesUserParts) {
    // The shared instance is needed here because clearOnlineAccountData() takes no cache and works
    // on the shared one.
    SaveUserInfoModule* cache = SaveUserInfoModule::getInstance();
    cache->setUserLogonResult(logon(7));
    cache->addPlayerInfo(player(7, 0));
    clearOnlineAccountData();
    EXPECT_EQ(cache->getUserLogonResult(), nullptr);
    EXPECT_EQ(cache->getPlayerCount(), 0);
}

}  // namespace
