/*
 * Sorts 16-bit command numbers into groups and puts readable names to them. Two tables of
 * inclusive ranges sit behind friendSystemAnswers and carriesRoutingPrefix, which both search them
 * through inRanges, while commandName scans a list of number and name pairs. The tables are
 * constant and the functions keep no state, so they can be called in any order.
 */
#include "protocol/Commands.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace protocol {
namespace {

using Range = std::pair<uint16_t, uint16_t>;

// N is deduced from the array passed in, so a table can gain or lose rows without a count to keep
// in step. The rows need not be sorted.
template <size_t N>
bool inRanges(uint16_t cmd, const Range (&ranges)[N]) {
    // Both ends count as inside: {0xBA41, 0xBA43} matches 0xBA41, 0xBA42 and 0xBA43, while a pair
    // with equal ends matches a single command.
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [cmd](const Range& r) { return cmd >= r.first && cmd <= r.second; });
}

// Numbers in the gaps between rows don't match. 0xBA44, for example, lies past the row ending at
// 0xBA43 and before the one starting at 0xBA46, so friendSystemAnswers returns false for it.
constexpr Range kFriendAnswers[] = {
    {0xBA11, 0xBA11}, {0xBA21, 0xBA21}, {0xBA31, 0xBA31}, {0xBA41, 0xBA43}, {0xBA46, 0xBA48},
    {0xBA4B, 0xBA4D}, {0xBA50, 0xBA52}, {0xBA5A, 0xBA5C}, {0xBA65, 0xBA65}, {0xBA71, 0xBA72},
};

// A row with two different ends also takes in the numbers between them. Going by the strings in
// kNames, the second row runs from 0x4024 to 0x4028 and so matches 0x4025 and 0x4027 as well.
constexpr Range kRoutedSends[] = {
    {kCmdMove, kCmdMove},
    {kCmdPullBack, kCmdGiveUp},
    {kCmdChat, kCmdPropUse},
    {kCmdPrepare, kCmdPrepare},
};

struct Named {
    uint16_t cmd;
    const char* name;
};

// The number inside each string is typed by hand and nothing ties it to the constant beside it, so
// change both together. If a command were listed twice, the first row would win.
constexpr Named kNames[] = {
    {kCmdGateway, "0x1010 gateway"},
    {kCmdGatewayTable, "0x1012 friend table's server"},
    {kCmdPairDone, "0x4010 pairing done"},
    {kCmdPlayerCut, "0x4011 player dropped"},
    {kCmdPlayerReCome, "0x4012 player back"},
    {kCmdGameStation, "0x4013 table state"},
    {kCmdCurrencyPush, "0x4014 currency update"},
    {kCmdGameStart, "0x4020 game start"},
    {kCmdCallMove, "0x4021 turn"},
    {kCmdMove, "0x4022 move"},
    {kCmdMoveMade, "0x4023 move made"},
    {kCmdPullBack, "0x4024 take-back request"},
    {kCmdPullBackAnswer, "0x4025 take-back answer"},
    {kCmdDraw, "0x4026 draw offer"},
    {kCmdDrawAnswer, "0x4027 draw answer"},
    {kCmdGiveUp, "0x4028 give up"},
    {kCmdGameOver, "0x4039 game over"},
    {kCmdChat, "0x4040 chat phrase"},
    {kCmdPropUse, "0x4041 board skin"},
    {kCmdPrepare, "0x4050 ready"},
    {kCmdUserPrepare, "0x4051 ready state"},
    {kCmdUserSit, "0x4052 player sat down"},
    {kCmdOtherPlayers, "0x4053 other players"},
    {kCmdUserUp, "0x4054 player left"},
    {kCmdCurrencyChange, "0x5001 currency change"},
    {kCmdCurrencyChangeDone, "0x5002 currency change done"},
    {kCmdCurrencyChangeRefused, "0x5003 currency change refused"},
    {kCmdBuyProp, "0x5004 buy prop"},
    {kCmdGetProps, "0x5005 props request"},
    {kCmdProps, "0x5006 props"},
    {kCmdPropBought, "0x5007 prop bought"},
    {kCmdPropRefused, "0x5008 prop refused"},
    {kCmdGetStorePrices, "0x5010 price request"},
    {kCmdStorePrices, "0x5011 price list"},
    {kCmdLogout, "0xA002 log out"},
    {kCmdLoginAccepted, "0xA003 login accepted"},
    {kCmdLoginExtra, "0xA004 login extra"},
    {kCmdLoginRefused, "0xA005 login refused"},
    {kCmdLoginRefused2, "0xA006 login refused"},
    {kCmdLogin, "0xA008 log in"},
    {kCmdAskPairing, "0xB002 ask pairing"},
    {kCmdRoomList, "0xB101 room list"},
    {kCmdEnterRoom, "0xB102 enter room"},
    {kCmdLeaveTable, "0xB103 leave table"},
    {kCmdRoomEntered, "0xB104 room entered"},
    {kCmdLeftTable, "0xB105 left table"},
    {kCmdRoomRefused, "0xB114 room refused"},
    {kCmdCreateFriendTable, "0xB115 create friend table"},
    {kCmdJoinFriendTable, "0xB116 join friend table"},
    {kCmdFriendTableCreated, "0xB119 friend table created"},
    {kCmdFriendTableNotCreated, "0xB11A friend table not created"},
    {kCmdFriendTableJoined, "0xB11B friend table joined"},
    {kCmdFriendTableNotJoined, "0xB11C friend table not joined"},
    {kCmdProfile, "0xC001 profile"},
    {kCmdRealName, "0xC002 real name"},
    {kCmdUserState, "0xC004 user state"},
    {kCmdHeartbeat, "0xC005 heartbeat"},
    {kCmdFriendTableInfo, "0xC006 friend table on return"},
    {kCmdReturnToTable, "0xC007 return to table"},
    {kCmdGetRecords, "0xC011 records request"},
    {kCmdRecords, "0xC012 records"},
    {kCmdChangeNickname, "0xC013 change nickname"},
    {kCmdNicknameChanged, "0xC014 nickname changed"},
    {kCmdNicknameRefused, "0xC015 nickname refused"},
};

}  // namespace

bool friendSystemAnswers(uint16_t cmd) {
    return inRanges(cmd, kFriendAnswers);
}

bool carriesRoutingPrefix(uint16_t cmd) {
    return inRanges(cmd, kRoutedSends);
}

// The result is a string literal on every path, so it is not null, stays valid for the whole run
// and must not be freed.
const char* commandName(uint16_t cmd) {
    for (const Named& n : kNames) {
        if (n.cmd == cmd) return n.name;
    }
    // Reached when no row matched. Friend commands without a row share one name, so the text alone
    // doesn't tell them apart.
    return isFriendCommand(cmd) ? "friend system" : "unknown";
}

}  // namespace protocol
