// Writes a starting corpus for the fuzz targets: one well-formed message of
// every kind, so mutations begin inside the layouts instead of having to find
// a 948-byte table state by chance.
//   make_seeds BODIES_DIR FRAMES_DIR
#include <cstdio>
#include <string>
#include <vector>

#include "protocol/Defaults.h"
#include "protocol/Frame.h"
#include "protocol/Messages.h"

namespace {

using namespace protocol;
using Bytes = std::vector<uint8_t>;

// One message before framing. The body holds neither the head nor the routing prefix; main adds
// both, the prefix only where routed is set.
struct Seed {
    uint16_t command;
    bool routed;
    Bytes body;
};

// Serialises the message with encodeBody, so a seed's bytes follow the same layout code as the
// protocol's own.
template <class T>
Seed seed(uint16_t command, const T& m, bool routed = false) {
    return {command, routed, encodeBody(m)};
}

// The position in this list becomes the number in the output file names, so an entry inserted in
// the middle renumbers all those after it.
std::vector<Seed> seeds() {
    // The reply needs a non-zero address and port to count as usable; a default GatewayReply, used
    // further down for the table command, stands for "none" instead.
    GatewayReply gateway;
    gateway.address[0] = 127;
    gateway.address[3] = 1;
    gateway.port = kDefaultGameServerPort;
    player_info player;
    player.nickname = "seed";
    player.avatarUrl = "http://127.0.0.1/1.png";
    GameOverStruct five;
    five.five = 1;
    // A room list of two records: the first is an encoded default room, and resize fills the
    // second with zero bytes.
    Bytes twoRooms = encodeBody(room_info{});
    twoRooms.resize(2 * room_info::kBytes);
    return {
        seed(kCmdGateway, GatewayRequest{"com.fivara", kDefaultGameId}),
        seed(kCmdGateway, gateway),
        seed(kCmdGatewayTable, GatewayTableRequest{"com.fivara", kDefaultGameId, "123456"}),
        seed(kCmdGatewayTable, GatewayReply{}),
        seed(kCmdLogin, LoginRequest{.gameId = kDefaultGameId, .deviceId = "d"}),
        seed(kCmdLoginAccepted, user_back{.userId = 1, .nickname = "seed"}),
        seed(kCmdLoginExtra, user_back_ex{}),
        seed(kCmdProfile, ExternalProfile{}),
        seed(kCmdUserState, user_state{.state = user_state::kPlaying}),
        seed(kCmdReturnToTable, ReturnRequest{}),
        seed(kCmdChangeNickname, NicknameChange{.nickname = "n"}),
        seed(kCmdLogout, UserIdBody{1}),
        seed(kCmdRoomList, GameAndUserRequest{}),
        {kCmdRoomList, false, twoRooms},
        seed(kCmdEnterRoom, RoomAndUserRequest{}),
        seed(kCmdRoomEntered, user_gamesinfo{}),
        seed(kCmdPairDone, player),
        seed(kCmdCallMove, CallMoveStruct{.seconds = 30}),
        seed(kCmdMove, MoveChessPieceStruct{}, true),
        seed(kCmdMoveMade, MoveChessPieceStruct{.seat = 1, .x = 7, .y = 7, .stone = 2}),
        seed(kCmdPullBack, RequestPullBack{}, true),
        seed(kCmdPullBackAnswer,
             RequestPullBackResult{.agreed = 1, .previousX = -1, .previousY = -1}),
        seed(kCmdGameOver, five),
        seed(kCmdChat, GameChatStruct{}, true),
        seed(kCmdPropUse, PropUseInfo{}, true),
        seed(kCmdPrepare, PrepareRequest{.ready = 1}, true),
        seed(kCmdUserPrepare, UserPrepare{}),
        seed(kCmdGameStation, CallReComeGameInfo{}),
        seed(kCmdGameStation, GameStation{}),
        seed(kCmdCurrencyPush, CurrencyUpdate{}),
        seed(kCmdCurrencyChange, CurrencyChangeRequest{}),
        seed(kCmdBuyProp, BuyRequest{}),
        seed(kCmdProps, _user_buy_info_get{}),
        seed(kCmdStorePrices, _request_store_price_result{}),
        seed(kCmdCreateFriendTable, FriendTableCreate{}),
        seed(kCmdJoinFriendTable, FriendTableJoin{.code = "123456"}),
        seed(kCmdFriendTableCreated, _friend_desk_rsp{.text = "123456"}),
        seed(kCmdFriendTableJoined, FriendDeskJoined{}),
        seed(kCmdFriendTableNotJoined, FriendDeskRefused{1}),
        seed(kCmdFriendList, FriendUserRequest{}),
        seed(kCmdFriendSearch, FriendSearchRequest{.key = "10001"}),
        seed(kCmdFriendAnswer, FriendApplyAnswer{}),
        seed(kCmdFriendAdded, friend_info{.nickname = "friend", .state = 1}),
        seed(kCmdFriendState, _st_friend_state{}),
        seed(kCmdFriendRemark, FriendRemarkRequest{.remark = "remark"}),
        seed(kCmdFriendChat, FriendChatMessage{.text = "hello"}),
        seed(kCmdFriendChatReceipt, FriendChatReceipt{}),
        {kCmdHeartbeat, false, {}},
    };
}

// Returns true only if every byte reached the file. An empty body, as the heartbeat has, succeeds
// too: fwrite returns 0, which equals the size, and an empty file is left.
bool write(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; its result counts
    // because buffered bytes may fail only when flushed here.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

// Exits with 2 on wrong usage, 1 at the first file that can't be written and 0 otherwise. Both
// directories must already exist, since fopen doesn't create them.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BODIES_DIR FRAMES_DIR\n", argv[0]);
        return 2;
    }
    std::string bodies = argv[1], frames = argv[2];
    Bytes stream = {0x81, 0x2B};  // frame fuzzer: the 1 MiB cap, a piece seed
    int n = 0;
    for (const Seed& s : seeds()) {
        ByteWriter w;
        // The order is fixed by how a payload is split again: head first, then the routing prefix
        // if there is one, then the body.
        encode(w, message_head{1, 1, s.command});
        if (s.routed) encode(w, RoutingPrefix{.roomId = 1, .deskId = 1, .userId = 1});
        w.bytes(s.body);
        Bytes payload = w.take();
        // Counted up once per seed, so both files of a seed share a number: the first gives body0
        // and msg0, the second body1 and msg1.
        std::string name = std::to_string(n++);
        if (!write(bodies + "/body" + name, s.body) || !write(bodies + "/msg" + name, payload))
            return 1;
        // All frames go back to back into one stream after its two leading bytes, so a single
        // input carries many messages in a row.
        Bytes frame = encodeFrame(payload, kDefaultFrameWord);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return write(frames + "/stream", stream) ? 0 : 1;
}
