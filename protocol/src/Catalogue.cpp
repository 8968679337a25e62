/*
 * Checks that the bytes after a message head can be decoded as the layout that belongs to a
 * command and a direction. wellFormed picks the table for the sender, and that table's switch maps
 * the command to a helper naming the body type. The helpers decode into local objects that are
 * dropped on return, so only the verdict comes out and no state is kept between calls. A command
 * missing from the table of its direction is refused.
 */
#include "protocol/Catalogue.h"

#include <algorithm>
#include <vector>

#include "protocol/Gateway.h"
#include "protocol/Messages.h"

namespace protocol {
namespace {

using Bytes = std::span<const uint8_t>;

// T is named explicitly at each call because it can't be deduced from the bytes. The verdict is
// that of decodeBody, so value checks made by T's decoder count here as well as the length.
template <class T>
bool body(Bytes b) {
    T m;
    return decodeBody(b, m);
}

// For client sends that put a routing prefix before the body. The && matters: rest is filled by
// splitRouted, so it is decoded only once the split has succeeded. The route itself is not judged
// here.
template <class T>
bool routed(Bytes b) {
    RoutingPrefix route;
    Bytes rest;
    return splitRouted(b, route, rest) && body<T>(rest);
}

template <class T>
bool list(Bytes b) {
    std::vector<T> records;
    return decodeList(b, records);
}

// For commands whose body is not examined: an empty span passes as well as a filled one.
bool anyBytes(Bytes) {
    return true;
}

// A server's address, or all zeros for "no server holds that table".
bool tableServer(Bytes b) {
    // The size test must come first, since it keeps begin() + kBytes inside the span. Only the
    // first kBytes bytes have to be zero; a shorter body goes on to the ordinary decode below.
    if (b.size() >= GatewayReply::kBytes &&
        std::all_of(b.begin(), b.begin() + GatewayReply::kBytes, [](uint8_t v) { return v == 0; }))
        return true;
    return body<GatewayReply>(b);
}

bool station(Bytes b) {
    GameStation s;
    if (!decodeBody(b, s)) return false;
    // Both layouts start at byte 0 and hold the kind at offset 8, so the second decode gets the
    // whole of b again, not what follows the first 12 bytes. Kind 0x4061 must also pass as the
    // full running game; another kind is accepted on the short header alone.
    return s.kind != GameStation::kGameRunning || body<CallReComeGameInfo>(b);
}

bool fromClient(uint16_t command, Bytes b) {
    switch (command) {
        case kCmdGateway:
            return body<GatewayRequest>(b);
        case kCmdGatewayTable:
            return body<GatewayTableRequest>(b);
        case kCmdMove:
            // Form only: seat 0 with stone 2 has both values in range and is left to the referee.
            return routed<MoveChessPieceStruct>(b);
        case kCmdPullBack:
        case kCmdDraw:
        case kCmdGiveUp:
            return routed<RequestPullBack>(b);
        case kCmdPullBackAnswer:
        case kCmdDrawAnswer:
            return routed<RequestPullBackResult>(b);
        case kCmdChat:
            return routed<GameChatStruct>(b);
        case kCmdPropUse:
            return routed<PropUseInfo>(b);
        case kCmdPrepare:
            return routed<PrepareRequest>(b);
        case kCmdCurrencyChange:
            return body<CurrencyChangeRequest>(b);
        case kCmdBuyProp:
            return body<BuyRequest>(b);
        case kCmdGetProps:
        case kCmdGetStorePrices:
        case kCmdRoomList:
            return body<GameAndUserRequest>(b);
        case kCmdLogout:
        case kCmdGetRecords:
            return body<UserIdBody>(b);
        case kCmdLogin:
            return body<LoginRequest>(b);
        case kCmdAskPairing:
        case kCmdEnterRoom:
        case kCmdLeaveTable:
            return body<RoomAndUserRequest>(b);
        case kCmdCreateFriendTable:
            return body<FriendTableCreate>(b);
        case kCmdJoinFriendTable:
            return body<FriendTableJoin>(b);
        case kCmdProfile:
            return body<ExternalProfile>(b);
        case kCmdRealName:
        case kCmdHeartbeat:
            return anyBytes(b);
        case kCmdReturnToTable:
            return body<ReturnRequest>(b);
        case kCmdChangeNickname:
            return body<NicknameChange>(b);
        default:
            return false;
    }
}

// The same command can need another check here than in fromClient: kCmdPullBack arrives without a
// routing prefix, and kCmdRoomList carries a list of records instead of a single request.
bool fromServer(uint16_t command, Bytes b) {
    switch (command) {
        case kCmdGateway:
            return body<GatewayReply>(b);
        case kCmdGatewayTable:
            return tableServer(b);
        case kCmdPairDone:
        case kCmdOtherPlayers:
            return list<player_info>(b);
        case kCmdPlayerCut:
        case kCmdPlayerReCome:
            return body<player_cut>(b);
        case kCmdGameStation:
            return station(b);
        case kCmdCurrencyPush:
        case kCmdCurrencyChangeDone:
        case kCmdCurrencyChangeRefused:
            return body<CurrencyUpdate>(b);
        case kCmdCallMove:
            return body<CallMoveStruct>(b);
        case kCmdMoveMade:
            return body<MoveChessPieceStruct>(b);
        case kCmdPullBack:
        case kCmdDraw:
            return body<RequestPullBack>(b);
        case kCmdPullBackAnswer:
        case kCmdDrawAnswer:
            return body<RequestPullBackResult>(b);
        case kCmdGameOver:
            return body<GameOverStruct>(b);
        case kCmdChat:
            return body<GameChatStruct>(b);
        case kCmdPropUse:
            return body<PropUseInfo>(b);
        case kCmdUserPrepare:
            return body<UserPrepare>(b);
        case kCmdUserSit:
            return body<player_info>(b);
        case kCmdUserUp:
            return body<UserIdBody>(b);
        case kCmdProps:
            return body<_user_buy_info_get>(b);
        case kCmdPropBought:
            return body<BuyReply>(b);
        case kCmdStorePrices:
            return body<_request_store_price_result>(b);
        case kCmdLoginAccepted:
            return body<user_back>(b);
        case kCmdLoginExtra:
            return body<user_back_ex>(b);
        case kCmdRoomList:
            return list<room_info>(b);
        case kCmdRoomEntered:
            return body<user_gamesinfo>(b);
        case kCmdFriendTableCreated:
        case kCmdFriendTableInfo:
            return body<_friend_desk_rsp>(b);
        case kCmdFriendTableJoined:
            return body<FriendDeskJoined>(b);
        case kCmdFriendTableNotJoined:
            return body<FriendDeskRefused>(b);
        case kCmdUserState:
            return body<user_state>(b);
        case kCmdRecords:
            return list<user_gamesinfo>(b);
        case kCmdNicknameChanged:
            return body<NicknameChanged>(b);
        case kCmdGameStart:
        case kCmdPropRefused:
        case kCmdLoginRefused:
        case kCmdLoginRefused2:
        case kCmdLeftTable:
        case kCmdRoomRefused:
        case kCmdFriendTableNotCreated:
        case kCmdHeartbeat:
        case kCmdNicknameRefused:
            return anyBytes(b);
        default:
            return false;
    }
}

}  // namespace

// The sender has to be right, because it alone selects the table; a value other than Client is
// checked as the server's. For routed client commands afterHead must still include the prefix.
bool wellFormed(uint16_t command, Sender from, std::span<const uint8_t> afterHead) {
    return from == Sender::Client ? fromClient(command, afterHead) : fromServer(command, afterHead);
}

}  // namespace protocol
