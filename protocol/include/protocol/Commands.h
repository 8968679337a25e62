#pragma once
// Every command code of the game server, in the order of their families.
// "Sent" means the game sends it, "received" that the server does, "both"
// either way. Bodies are in Session.h, Hall.h, Table.h, Store.h and
// FriendTable.h; the gateway's own exchange is in Gateway.h.
#include <cstdint>

namespace protocol {

// Gateway and heartbeat.
inline constexpr uint16_t kCmdGateway = 0x1010;    // both: which game server serves a game
inline constexpr uint16_t kCmdGatewayTable = 0x1012;  // both: which game server holds a friend table
inline constexpr uint16_t kCmdHeartbeat = 0xC005;  // both: no body

// At the table.
inline constexpr uint16_t kCmdPairDone = 0x4010;      // received: list of player_info
inline constexpr uint16_t kCmdPlayerCut = 0x4011;     // received: player_cut
inline constexpr uint16_t kCmdPlayerReCome = 0x4012;  // received: player_cut
inline constexpr uint16_t kCmdGameStation = 0x4013;   // received: GameStation / CallReComeGameInfo
inline constexpr uint16_t kCmdCurrencyPush = 0x4014;  // received: CurrencyUpdate
inline constexpr uint16_t kCmdGameStart = 0x4020;     // received: no body read
inline constexpr uint16_t kCmdCallMove = 0x4021;      // received: CallMoveStruct
inline constexpr uint16_t kCmdMove = 0x4022;          // sent: MoveChessPieceStruct
inline constexpr uint16_t kCmdMoveMade = 0x4023;      // received: MoveChessPieceStruct
inline constexpr uint16_t kCmdPullBack = 0x4024;      // both: RequestPullBack
inline constexpr uint16_t kCmdPullBackAnswer = 0x4025;  // both: RequestPullBackResult
inline constexpr uint16_t kCmdDraw = 0x4026;            // both: RequestPullBack
inline constexpr uint16_t kCmdDrawAnswer = 0x4027;      // both: RequestPullBackResult
inline constexpr uint16_t kCmdGiveUp = 0x4028;          // sent: RequestPullBack
inline constexpr uint16_t kCmdGameOver = 0x4039;        // received: GameOverStruct
inline constexpr uint16_t kCmdChat = 0x4040;            // both: GameChatStruct
inline constexpr uint16_t kCmdPropUse = 0x4041;         // both: PropUseInfo
inline constexpr uint16_t kCmdPrepare = 0x4050;         // sent: PrepareRequest
inline constexpr uint16_t kCmdUserPrepare = 0x4051;     // received: UserPrepare
inline constexpr uint16_t kCmdUserSit = 0x4052;         // received: player_info
inline constexpr uint16_t kCmdOtherPlayers = 0x4053;    // received: list of player_info
inline constexpr uint16_t kCmdUserUp = 0x4054;          // received: UserIdBody

// Store and currency.
inline constexpr uint16_t kCmdCurrencyChange = 0x5001;         // sent: CurrencyChangeRequest
inline constexpr uint16_t kCmdCurrencyChangeDone = 0x5002;     // received: CurrencyUpdate
inline constexpr uint16_t kCmdCurrencyChangeRefused = 0x5003;  // received: CurrencyUpdate
inline constexpr uint16_t kCmdBuyProp = 0x5004;                // sent: BuyRequest
inline constexpr uint16_t kCmdGetProps = 0x5005;               // sent: GameAndUserRequest
inline constexpr uint16_t kCmdProps = 0x5006;                  // received: _user_buy_info_get
inline constexpr uint16_t kCmdPropBought = 0x5007;             // received: BuyReply
inline constexpr uint16_t kCmdPropRefused = 0x5008;            // received: no body read
inline constexpr uint16_t kCmdGetStorePrices = 0x5010;         // sent: GameAndUserRequest
inline constexpr uint16_t kCmdStorePrices = 0x5011;  // received: _request_store_price_result

// Login and session.
inline constexpr uint16_t kCmdLogout = 0xA002;         // sent: UserIdBody
inline constexpr uint16_t kCmdLoginAccepted = 0xA003;  // received: user_back
inline constexpr uint16_t kCmdLoginExtra = 0xA004;     // received: user_back_ex
inline constexpr uint16_t kCmdLoginRefused = 0xA005;   // received: no body read
inline constexpr uint16_t kCmdLoginRefused2 = 0xA006;  // received: no body read
inline constexpr uint16_t kCmdLogin = 0xA008;          // sent: LoginRequest

// Hall.
inline constexpr uint16_t kCmdAskPairing = 0xB002;   // sent: RoomAndUserRequest
inline constexpr uint16_t kCmdRoomList = 0xB101;     // both: GameAndUserRequest / room_info list
inline constexpr uint16_t kCmdEnterRoom = 0xB102;    // sent: RoomAndUserRequest
inline constexpr uint16_t kCmdLeaveTable = 0xB103;   // sent: RoomAndUserRequest
inline constexpr uint16_t kCmdRoomEntered = 0xB104;  // received: user_gamesinfo
inline constexpr uint16_t kCmdLeftTable = 0xB105;    // received: no body read
inline constexpr uint16_t kCmdRoomRefused = 0xB114;  // received: no body read
inline constexpr uint16_t kCmdCreateFriendTable = 0xB115;      // sent: FriendTableCreate
inline constexpr uint16_t kCmdJoinFriendTable = 0xB116;        // sent: FriendTableJoin
inline constexpr uint16_t kCmdFriendTableCreated = 0xB119;     // received: _friend_desk_rsp
inline constexpr uint16_t kCmdFriendTableNotCreated = 0xB11A;  // received: no body read
inline constexpr uint16_t kCmdFriendTableJoined = 0xB11B;      // received: FriendDeskJoined
inline constexpr uint16_t kCmdFriendTableNotJoined = 0xB11C;   // received: FriendDeskRefused

// Profile, return and records.
inline constexpr uint16_t kCmdProfile = 0xC001;          // sent: ExternalProfile
inline constexpr uint16_t kCmdRealName = 0xC002;         // sent: 64 bytes, never read
inline constexpr uint16_t kCmdUserState = 0xC004;        // received: user_state
inline constexpr uint16_t kCmdFriendTableInfo = 0xC006;  // received: _friend_desk_rsp
inline constexpr uint16_t kCmdReturnToTable = 0xC007;    // sent: ReturnRequest
inline constexpr uint16_t kCmdGetRecords = 0xC011;       // sent: UserIdBody
inline constexpr uint16_t kCmdRecords = 0xC012;          // received: list of user_gamesinfo
inline constexpr uint16_t kCmdChangeNickname = 0xC013;   // sent: NicknameChange
inline constexpr uint16_t kCmdNicknameChanged = 0xC014;  // received: NicknameChanged
inline constexpr uint16_t kCmdNicknameRefused = 0xC015;  // received: no body read

// The friend system and private chat share one range; their bodies belong
// to the friend system.
inline constexpr uint16_t kCmdFriendFirst = 0xBA10;
inline constexpr uint16_t kCmdFriendLast = 0xBA72;

inline constexpr bool isFriendCommand(uint16_t cmd) {
    return cmd >= kCmdFriendFirst && cmd <= kCmdFriendLast;
}

// The friend codes the friend system answers: the lobby and the table alike
// hand every one of them on (at a table too, or the answers and chat
// receipts of what the user sends from there would be lost).
bool friendSystemAnswers(uint16_t cmd);

// True for the table messages a client sends with the 12-byte routing prefix
// between the head and the body (0x4022, 0x4024 to 0x4028, 0x4040, 0x4041,
// 0x4050). Nothing the server sends carries it.
bool carriesRoutingPrefix(uint16_t cmd);

// "0x4022 move" and the like, for logs; "unknown" for codes outside the list.
const char* commandName(uint16_t cmd);

}  // namespace protocol
