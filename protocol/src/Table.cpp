/*
 * Writes and reads the bodies exchanged around a game table: player details, moves, answers to
 * requests, results, chat, readiness and the state of a running game. Fields sit at fixed offsets,
 * with zero filler where the layout has gaps, and a decode steps over the same gaps, so the two
 * functions of a pair must change together. A decode works on locals, checks that the reads
 * succeeded and that values such as seats and coordinates are in range, and assigns to the
 * caller's object last. A refusal therefore leaves the target as it was.
 */
#include "protocol/Table.h"

namespace protocol {
namespace {

bool validAnswer(int32_t v) {
    return v == 0 || v == 1;
}

// A move that may be absent: both coordinates on the board, or both -1.
bool validPointOrNone(int32_t x, int32_t y) {
    // One absent coordinate requires the other to be absent too: (-1, -1) passes, while (3, -1) is
    // refused here before validCoord is asked.
    if (x == kNoPoint || y == kNoPoint) return x == kNoPoint && y == kNoPoint;
    return validCoord(x) && validCoord(y);
}

}  // namespace

void encode(ByteWriter& w, const player_info& m) {
    w.u32(m.userId);
    // The filler puts points at byte 8. From there the fields run without gaps: sex is the single
    // byte 56, nickname starts at 57 and avatarUrl at 121, ending the body at 260.
    w.zeros(4);
    w.i64(m.points);
    w.i32(m.wins);
    w.i32(m.losses);
    w.i32(m.escapes);
    w.i32(m.draws);
    w.i32(m.deskId);
    w.i32(m.seat);
    w.i64(m.gold);
    w.i64(m.secondCurrency);
    w.u8(m.sex);
    w.text(m.nickname, 64);
    w.text(m.avatarUrl, 139);
}

bool decode(ByteReader& r, player_info& m) {
    player_info out;
    r.u32(out.userId);
    r.skip(4);
    r.i64(out.points);
    r.i32(out.wins);
    r.i32(out.losses);
    r.i32(out.escapes);
    r.i32(out.draws);
    r.i32(out.deskId);
    r.i32(out.seat);
    r.i64(out.gold);
    r.i64(out.secondCurrency);
    r.u8(out.sex);
    r.text(out.nickname, 64);
    r.text(out.avatarUrl, 139);
    if (!r.ok() || !validSeat(out.seat)) return false;
    m = std::move(out);
    return true;
}

void encode(ByteWriter& w, const CallMoveStruct& m) {
    w.i32(m.seat);
    w.zeros(4);
    w.i32(m.seconds);
}

bool decode(ByteReader& r, CallMoveStruct& m) {
    CallMoveStruct out;
    r.i32(out.seat);
    r.skip(4);
    r.i32(out.seconds);
    if (!r.ok() || !validSeat(out.seat)) return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const MoveChessPieceStruct& m) {
    w.i32(m.seat);
    w.i32(m.x);
    w.i32(m.y);
    w.i32(m.stone);
}

bool decode(ByteReader& r, MoveChessPieceStruct& m) {
    MoveChessPieceStruct out;
    r.i32(out.seat);
    r.i32(out.x);
    r.i32(out.y);
    r.i32(out.stone);
    if (!r.ok() || !validSeat(out.seat) || !validCoord(out.x) || !validCoord(out.y) ||
        !validStone(out.stone))
        return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const RequestPullBack& m) {
    w.i32(m.seat);
}

bool decode(ByteReader& r, RequestPullBack& m) {
    int32_t seat = 0;
    if (!r.i32(seat) || !validSeat(seat)) return false;
    m.seat = seat;
    return true;
}

void encode(ByteWriter& w, const RequestPullBackResult& m) {
    w.i32(m.seat);
    w.u8(m.agreed);
    w.zeros(3);
    // agreed takes one byte at offset 4, so three filler bytes bring x to offset 8. The order
    // after that is x, previousX, y, previousY, not two point pairs.
    w.i32(m.x);
    w.i32(m.previousX);
    w.i32(m.y);
    w.i32(m.previousY);
    w.zeros(4);
}

bool decode(ByteReader& r, RequestPullBackResult& m) {
    RequestPullBackResult out;
    r.i32(out.seat);
    r.u8(out.agreed);
    r.skip(3);
    r.i32(out.x);
    r.i32(out.previousX);
    r.i32(out.y);
    r.i32(out.previousY);
    r.skip(4);
    // The coordinate checks below run for a refusal as well, so an answer of 0 must still carry a
    // point on the board; (0, 0) qualifies.
    if (!r.ok() || !validSeat(out.seat) || !validAnswer(out.agreed)) return false;
    if (!validCoord(out.x) || !validCoord(out.y)) return false;
    if (!validPointOrNone(out.previousX, out.previousY)) return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const GameOverStruct& m) {
    w.i64(m.change[0]);
    w.i64(m.change[1]);
    for (int32_t x : m.fiveX) w.i32(x);
    for (int32_t y : m.fiveY) w.i32(y);
    w.i32(m.reason);
    w.i32(m.five);
}

bool decode(ByteReader& r, GameOverStruct& m) {
    GameOverStruct out;
    r.i64(out.change[0]);
    r.i64(out.change[1]);
    for (int32_t& x : out.fiveX) r.i32(x);
    for (int32_t& y : out.fiveY) r.i32(y);
    r.i32(out.reason);
    r.i32(out.five);
    if (!r.ok() || out.reason < GameOverStruct::kOnBoard || out.reason > GameOverStruct::kLeft)
        return false;
    // Without a five the ten coordinates are copied unchecked, so callers must ask hasFive()
    // before using them as board indices.
    if (out.hasFive()) {
        for (int i = 0; i < 5; ++i) {
            if (!validCoord(out.fiveX[i]) || !validCoord(out.fiveY[i])) return false;
        }
    }
    m = out;
    return true;
}

void encode(ByteWriter& w, const GameChatStruct& m) {
    w.i32(m.phrase);
    w.i32(m.seat);
}

bool decode(ByteReader& r, GameChatStruct& m) {
    GameChatStruct out;
    r.i32(out.phrase);
    r.i32(out.seat);
    if (!r.ok() || !validPhrase(out.phrase) || !validSeat(out.seat)) return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const PropUseInfo& m) {
    w.u32(m.userId);
    w.i32(m.seat);
    w.i32(m.boardSkin);
    // The 12 counts the three four-byte fields above. A new field must raise it here and in the
    // decode, or the body no longer has kBytes bytes.
    w.zeros(PropUseInfo::kBytes - 12);
}

bool decode(ByteReader& r, PropUseInfo& m) {
    PropUseInfo out;
    r.u32(out.userId);
    r.i32(out.seat);
    r.i32(out.boardSkin);
    r.skip(PropUseInfo::kBytes - 12);
    if (!r.ok() || !validSeat(out.seat)) return false;
    if (out.boardSkin < 0 || out.boardSkin >= PropUseInfo::kBoardSkins) return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const PrepareRequest& m) {
    w.u32(m.userId);
    w.zeros(4);
    w.i32(m.seat);
    w.i32(m.ready);
    w.zeros(PrepareRequest::kBytes - 16);
}

bool decode(ByteReader& r, PrepareRequest& m) {
    PrepareRequest out;
    r.u32(out.userId);
    r.skip(4);
    r.i32(out.seat);
    r.i32(out.ready);
    r.skip(PrepareRequest::kBytes - 16);
    if (!r.ok() || !validSeat(out.seat) || !validAnswer(out.ready)) return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const UserPrepare& m) {
    w.u32(m.userId);
    w.zeros(4);
    w.i32(m.seat);
    w.u8(m.ready);
    // ready is a single byte here but four bytes in PrepareRequest, hence 4 + 4 + 4 + 1 = 13 bytes
    // before the filler instead of 16.
    w.zeros(UserPrepare::kBytes - 13);
}

bool decode(ByteReader& r, UserPrepare& m) {
    UserPrepare out;
    r.u32(out.userId);
    r.skip(4);
    r.i32(out.seat);
    r.u8(out.ready);
    r.skip(UserPrepare::kBytes - 13);
    if (!r.ok() || !validSeat(out.seat) || !validAnswer(out.ready)) return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const GameStation& m) {
    w.zeros(8);
    w.i32(m.kind);
}

// Any kind is accepted; the caller decides which one it can handle, as the CallReComeGameInfo
// decode does.
bool decode(ByteReader& r, GameStation& m) {
    int32_t kind = 0;
    if (!r.skip(8) || !r.i32(kind)) return false;
    m.kind = kind;
    return true;
}

void encode(ByteWriter& w, const CallReComeGameInfo& m) {
    // The first 12 bytes are a complete GameStation body, so a receiver can read the kind before
    // it knows which layout follows.
    encode(w, GameStation{GameStation::kGameRunning});
    w.zeros(4);
    // The second index runs fastest: board[x][y] lies at byte 16 + (x * 15 + y) * 4, so
    // board[7][6] is at 460.
    for (const auto& column : m.board)
        for (int32_t cell : column) w.i32(cell);
    w.zeros(4);
    w.i32(m.seatToMove);
    w.i32(m.secondsLeft);
    w.i32(m.lastX);
    w.i32(m.lastY);
    w.zeros(4);
    w.i32(m.drawsLeft);
    w.i32(m.pullBacksLeft);
}

bool decode(ByteReader& r, CallReComeGameInfo& m) {
    GameStation station;
    // Another kind is turned away before any of the board is read, since its remaining bytes need
    // not follow this layout.
    if (!decode(r, station) || station.kind != GameStation::kGameRunning) return false;
    CallReComeGameInfo out;
    r.skip(4);
    bool cellsOk = true;
    for (auto& column : out.board) {
        for (int32_t& cell : column) {
            r.i32(cell);
            // A bad cell is remembered instead of ending the loops, so the verdict falls with the
            // other checks once the whole body has been read.
            cellsOk = cellsOk && validCell(cell);
        }
    }
    r.skip(4);
    r.i32(out.seatToMove);
    r.i32(out.secondsLeft);
    r.i32(out.lastX);
    r.i32(out.lastY);
    r.skip(4);
    r.i32(out.drawsLeft);
    r.i32(out.pullBacksLeft);
    if (!r.ok() || !cellsOk || !validSeat(out.seatToMove)) return false;
    // (-1, -1) is accepted as the last move, which covers a board without one.
    if (!validPointOrNone(out.lastX, out.lastY)) return false;
    m = out;
    return true;
}

}  // namespace protocol
