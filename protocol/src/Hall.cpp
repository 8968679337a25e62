/*
 * Converts the hall's requests, room entries and per-game user scores to and from fixed layouts.
 * Each decoder reads into a local and assigns it once r.ok() confirms that every field was there;
 * the values themselves are not checked.
 */
#include "protocol/Hall.h"

namespace protocol {

void encode(ByteWriter& w, const GameAndUserRequest& m) {
    w.i32(m.gameId);
    w.u32(m.userId);
}

bool decode(ByteReader& r, GameAndUserRequest& m) {
    GameAndUserRequest out;
    r.i32(out.gameId);
    r.u32(out.userId);
    if (!r.ok()) return false;
    m = out;
    return true;
}

// Has the same eight-byte shape as GameAndUserRequest, so the bytes can't tell the two apart and
// the caller must choose the right type.
void encode(ByteWriter& w, const RoomAndUserRequest& m) {
    w.i32(m.roomId);
    w.u32(m.userId);
}

bool decode(ByteReader& r, RoomAndUserRequest& m) {
    RoomAndUserRequest out;
    r.i32(out.roomId);
    r.u32(out.userId);
    if (!r.ok()) return false;
    m = out;
    return true;
}

// The gaps are part of the layout: minPoints is at byte 20, level at 32 and showAdvert at 40, and
// the last three zeros round the entry up to 44 bytes.
void encode(ByteWriter& w, const room_info& m) {
    w.i32(m.gameId);
    w.i32(m.roomId);
    w.i32(m.roomType);
    w.i32(m.people);
    w.zeros(4);
    w.i32(m.minPoints);
    w.zeros(8);
    w.i32(m.level);
    w.zeros(4);
    w.u8(m.showAdvert);
    w.zeros(3);
}

bool decode(ByteReader& r, room_info& m) {
    room_info out;
    r.i32(out.gameId);
    r.i32(out.roomId);
    r.i32(out.roomType);
    r.i32(out.people);
    r.skip(4);
    r.i32(out.minPoints);
    r.skip(8);
    r.i32(out.level);
    r.skip(4);
    r.u8(out.showAdvert);
    r.skip(3);
    if (!r.ok()) return false;
    m = out;
    return true;
}

// The user id comes before the game id, the reverse of GameAndUserRequest. The 16 zeros put wins
// at byte 32.
void encode(ByteWriter& w, const user_gamesinfo& m) {
    w.u32(m.userId);
    w.i32(m.gameId);
    w.i64(m.points);
    w.zeros(16);
    w.i32(m.wins);
    w.i32(m.losses);
    w.i32(m.escapes);
    w.i32(m.draws);
}

bool decode(ByteReader& r, user_gamesinfo& m) {
    user_gamesinfo out;
    r.u32(out.userId);
    r.i32(out.gameId);
    r.i64(out.points);
    r.skip(16);
    r.i32(out.wins);
    r.i32(out.losses);
    r.i32(out.escapes);
    r.i32(out.draws);
    if (!r.ok()) return false;
    m = out;
    return true;
}

}  // namespace protocol
