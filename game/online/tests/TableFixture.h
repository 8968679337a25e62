/*
 * Records what goes into and out of the table logic, so that a test can compare both with plain
 * values. PlayRecorder turns listener calls into lines of text, while the outbox observer set by
 * TableTest stores outgoing messages as Sent entries. A test usually fills the user and room
 * caches with logIn and inRoom, or all at once with paired, then delivers server messages and
 * looks at calls and out. The outbox observer and the lobby factory capture the fixture, so they
 * must not be used after it is gone.
 */
#pragma once
// The table logic's tests: a listener that writes down every call, the user
// logged in and in a room, and what leaves through the outbox, routing
// prefix split off.
#include <span>
#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "engine/Scene.h"
#include "online/FivaraOnlineLogic.h"
#include "online/GameCreator.h"
#include "protocol/Commands.h"
#include "protocol/Hall.h"
#include "protocol/Table.h"

namespace onlinetest {

using namespace FivaraOnline;

// Every listener call as a line: "seat 1", "move 0 7 7 1" and the like.
struct PlayRecorder : FivaraOnlinePlaySceneCallBack {
    std::vector<std::string> calls;
    template <class... A>
    void add(const std::string& name, A... values) {
        // Values go through std::to_string, so a bool or a uint8_t is written as a number:
        // add("draw", 1, true) gives "draw 1 1".
        std::string line = name;
        ((line += " " + std::to_string(values)), ...);
        calls.push_back(line);
    }
    // Matches at the start of a line only, and by prefix: "draw" also counts "draw? 0", while
    // "takeback " with its space leaves out "takeback? 1".
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    // Gives an empty string before the first call, where back() on the empty vector would be
    // undefined.
    std::string last() const { return calls.empty() ? "" : calls.back(); }

    void setSeatNo(int seat) override { add("seat", seat); }
    void loadUser(int seat, player_info* p) override { add("load", seat, p->userId); }
    void dealGameStart() override { add("start"); }
    // "turn 1 30" means seat 1 is to move and has 30 seconds.
    void dealCallMoveChessPieces(CallMoveStruct* c) override { add("turn", c->seat, c->seconds); }
    void dealPlayerMoveChessPieces(MoveChessPieceStruct* m) override {
        add("move", m->seat, m->x, m->y, m->stone);
    }
    void dealPlayerRequestPullBack(RequestPullBack* r) override { add("takeback?", r->seat); }
    // "takeback 0 1 8 8 7 7": seat 0 agreed, the stone at 8,8 comes off and 7,7 is the last move
    // again.
    void dealPlayerRequestPullBackResult(RequestPullBackResult* r) override {
        add("takeback", r->seat, r->agreed, r->x, r->y, r->previousX, r->previousY);
    }
    void dealPlayerRequestDraw(RequestPullBack* r) override { add("draw?", r->seat); }
    // Shares its struct with the take-back answer, but the points mean nothing for a draw and are
    // left out.
    void dealPlayerRequestDrawResult(RequestPullBackResult* r) override {
        add("draw", r->seat, r->agreed);
    }
    void dealGameOver(GameOverStruct* o) override {
        add("over", o->reason, o->five, o->change[0], o->change[1]);
        // Copied whole, so a test can read the fields the line leaves out after the call has
        // returned.
        lastOver = *o;
    }
    void dealGetMsg(GameChatStruct* c) override { add("chat", c->phrase, c->seat); }
    void dealCallUserRelogin() override { add("relogin"); }
    void dealCallUserReloginResult(bool ok) override { add("relogged", ok); }
    void dealReComeGame(user_state* s) override { add("state", s->state, s->roomId, s->seat); }
    // The line holds only the turn and the last move; the stones are copied to board.
    void dealReComeGetGameInfo(CallReComeGameInfo* i) override {
        add("station", i->seatToMove, i->secondsLeft, i->lastX, i->lastY);
        board = i->board;
    }
    void dealchangePropUseInfo() override { add("skin"); }
    void dealUserCut(int id, int seat) override { add("cut", id, seat); }
    void dealUserReCome(int id, int seat) override { add("back", id, seat); }
    void dealUserPrepare(UserPrepare* p) override { add("ready", p->userId, p->ready); }
    void dealUserSit(int seat, player_info* p) override { add("sit", seat, p->userId); }
    void dealUserUp(int id, int seat) override { add("up", id, seat); }

    // Indexed [x][y], holding 0 for an empty point and otherwise the stone, which is the seat plus
    // 1. All zero until a position arrives.
    std::array<std::array<int32_t, protocol::kBoardSize>, protocol::kBoardSize> board{};
    GameOverStruct lastOver;
};

// One message as it left: its command, its routing prefix (when it has one)
// and its body behind the prefix.
struct Sent {
    uint16_t cmd = 0;
    // Keeps its default values for a command that carries no prefix.
    protocol::RoutingPrefix route;
    std::vector<uint8_t> body;
};

// Players made with the default desk sit at the same table. No picture address is set, so a test
// that needs one adds it.
inline protocol::player_info player(uint32_t id, int seat, int desk = 5) {
    protocol::player_info p;
    p.userId = id;
    p.seat = seat;
    p.deskId = desk;
    p.nickname = "player " + std::to_string(id);
    return p;
}

// Encodes the list body alone, without a message head, as deliverRaw is given the command
// separately.
inline std::vector<uint8_t> playerList(const std::vector<protocol::player_info>& players) {
    protocol::ByteWriter w;
    protocol::encodeList<protocol::player_info>(w, players);
    return w.take();
}

class TableTest : public OnlineTest {
  protected:
    static constexpr uint32_t kMe = 77;
    static constexpr uint32_t kOther = 88;
    static constexpr int kRoom = 2;
    static constexpr int kFriendRoom = 9;

    void SetUp() override {
        OnlineTest::SetUp();
        setOutboxObserver([this](uint16_t cmd, std::span<const uint8_t> bytes) {
            // Keeps the base fixture's list of commands filled as well, beside the fuller entries
            // in out.
            sent.push_back(cmd);
            Sent s;
            s.cmd = cmd;
            // Starts as the whole message; for a routed command the split narrows it to what
            // follows the prefix.
            std::span<const uint8_t> body = bytes;
            if (protocol::carriesRoutingPrefix(cmd)) protocol::splitRouted(bytes, s.route, body);
            // The span only views the sender's bytes, so they are copied to outlast this call.
            s.body.assign(body.begin(), body.end());
            out.push_back(std::move(s));
        });
        // Hands back an empty scene, so opening the lobby is counted without building the real
        // one.
        GameCreator::getInstance()->setLobbySceneFactory([this] {
            ++lobbies;
            return engine::Scene::create();
        });
    }
    void TearDown() override {
        // The factory captures this fixture and its owner is a singleton that outlives it, so it
        // is removed before the fixture goes.
        GameCreator::getInstance()->setLobbySceneFactory(nullptr);
        OnlineTest::TearDown();
    }

    // The user logged in with `points` (on the connection open now, if any).
    void logIn(int64_t points = 0, uint32_t id = kMe) {
        protocol::user_back me;
        me.userId = id;
        me.nickname = "me";
        me.points = points;
        SaveUserInfoModule::getInstance()->setUserLogonResult(me);
        SocketThread::getInstance()->setLoggedIn(true);  // as the login reply does
    }
    // Lists rooms 1, 2 and 9, with 9 as the friend room, and makes roomId the current one. Only
    // that room gets minPoints: inRoom(2, 50) leaves 1 and 9 at 0.
    void inRoom(int roomId, int minPoints = 0) {
        std::vector<protocol::room_info> rooms;
        for (int id : {1, kRoom, kFriendRoom}) {
            protocol::room_info r;
            r.gameId = protocol::kDefaultGameId;
            r.roomId = id;
            r.roomType = id == kFriendRoom ? protocol::room_info::kFriendRoomType : 1;
            r.minPoints = id == roomId ? minPoints : 0;
            rooms.push_back(r);
        }
        SaveRoomListModule::getInstance()->setRoomList(rooms);
        SaveSelectGameModule::getInstance()->setCurrentRoom(roomId);
    }
    // Logged in, in a public room, paired at seat `seat`.
    void paired(FivaraOnlineLogic& logic, int seat = 1) {
        // Login and room are in place before the pairing message arrives, as in a real game. The
        // seat must be 0 or 1, since the other player gets 1 - seat.
        logIn();
        inRoom(kRoom);
        deliverRaw(logic, protocol::kCmdPairDone,
                   playerList({player(kOther, 1 - seat), player(kMe, seat)}));
    }
    // Returns copies in sending order; empty when no such command has left.
    std::vector<Sent> sentAs(uint16_t cmd) const {
        std::vector<Sent> found;
        for (const Sent& s : out)
            if (s.cmd == cmd) found.push_back(s);
        return found;
    }

    std::vector<Sent> out;
    // Raised by the lobby factory each time a lobby scene is asked for.
    int lobbies = 0;
};

}  // namespace onlinetest
