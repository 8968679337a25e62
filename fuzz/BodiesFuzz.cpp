// Every body's decoder on arbitrary bytes, and the per-command check on the
// same bytes read as a payload. Checks: nothing reads past the input (the
// sanitizers), and whatever decodes encodes back to exactly its layout's
// width and decodes again to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "protocol/Catalogue.h"
#include "protocol/Messages.h"

namespace {

using namespace protocol;
using Bytes = std::span<const uint8_t>;

template <class T>
void roundTrip(Bytes in) {
    T first;
    if (!decodeBody(in, first)) return;
    std::vector<uint8_t> again = encodeBody(first);
    check(again.size() == T::kBytes);
    T second;
    check(decodeBody(again, second));
    check(second == first);
}

template <class T>
void listRoundTrip(Bytes in) {
    std::vector<T> first;
    if (!decodeList(in, first)) return;
    check(first.size() == in.size() / T::kBytes);
    ByteWriter w;
    encodeList<T>(w, first);
    std::vector<T> second;
    check(decodeList(w.data(), second) && second == first);
}

template <class... T>
void roundTripAll(Bytes in) {
    (roundTrip<T>(in), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    roundTripAll<UserIdBody, LoginRequest, user_back, user_back_ex, ExternalProfile, ReturnRequest,
                 user_state, NicknameChange, GameAndUserRequest, RoomAndUserRequest, room_info,
                 user_gamesinfo, player_info, CallMoveStruct, MoveChessPieceStruct, RequestPullBack,
                 RequestPullBackResult, GameOverStruct, GameChatStruct, PropUseInfo, PrepareRequest,
                 UserPrepare, GameStation, CallReComeGameInfo, CurrencyUpdate,
                 CurrencyChangeRequest, BuyRequest, _user_buy_info_get, _request_store_price_result,
                 FriendTableCreate, FriendTableJoin, _friend_desk_rsp, FriendDeskJoined,
                 FriendDeskRefused, GatewayRequest, GatewayReply, GatewayTableRequest>(in);
    roundTripAll<friend_info, _st_friend_state, FriendUserRequest, FriendSearchRequest,
                 FriendPairRequest, FriendApplyAnswer, FriendRemarkRequest,
                 request_friend_play_game, FriendInviteAnswer, FriendInviteResult,
                 FriendChatMessage, FriendChatReceipt>(in);
    listRoundTrip<room_info>(in);
    listRoundTrip<friend_info>(in);
    listRoundTrip<user_gamesinfo>(in);
    listRoundTrip<player_info>(in);

    // The same bytes as a payload: head, then whatever the command carries.
    message_head head;
    Bytes afterHead;
    if (!splitPayload(in, head, afterHead)) return 0;
    wellFormed(head.command, Sender::Client, afterHead);
    wellFormed(head.command, Sender::Server, afterHead);
    return 0;
}
