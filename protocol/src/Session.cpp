/*
 * Converts the bodies for login, profile, return to a table, user state and nickname change to and
 * from fixed layouts. Apart from the single-field UserIdBody, the decoders read into a local and
 * assign it after r.ok() has confirmed the whole body. The one for user_state also checks the
 * seat.
 */
#include "protocol/Session.h"

#include "protocol/Body.h"

namespace protocol {

void encode(ByteWriter& w, const UserIdBody& m) {
    w.u32(m.userId);
}

bool decode(ByteReader& r, UserIdBody& m) {
    // With a single field there is no half-read message to guard against, so this reads straight
    // into m.
    return r.u32(m.userId);
}

// The uneven widths depend on each other: the one-byte marker is at byte 176, and the 67 bytes of
// packageName end at 276, where rooted starts. The body is 280 bytes long.
void encode(ByteWriter& w, const LoginRequest& m) {
    w.i32(m.gameId);
    w.i32(m.platform);
    w.i32(m.loginType);
    w.text(m.account, 64);
    w.text(m.password, 50);
    w.text(m.deviceId, 50);
    w.u8(m.marker);
    w.text(m.appVersion, 32);
    w.text(m.packageName, 67);
    w.i32(m.rooted);
}

bool decode(ByteReader& r, LoginRequest& m) {
    LoginRequest out;
    r.i32(out.gameId);
    r.i32(out.platform);
    r.i32(out.loginType);
    r.text(out.account, 64);
    r.text(out.password, 50);
    r.text(out.deviceId, 50);
    r.u8(out.marker);
    r.text(out.appVersion, 32);
    r.text(out.packageName, 67);
    r.i32(out.rooted);
    if (!r.ok()) return false;
    m = std::move(out);
    return true;
}

void encode(ByteWriter& w, const user_back& m) {
    w.u32(m.userId);
    w.text(m.nickname, 64);
    w.u8(m.sex);
    // Together with sex this fills 68 bytes, which puts points at byte 136, a multiple of eight.
    // The same pattern after profilePresent puts rewardCounter at 228.
    w.zeros(67);
    w.i64(m.points);
    w.i64(m.gold);
    w.i64(m.secondCurrency);
    w.u8(m.profilePresent);
    w.zeros(67);
    w.i32(m.rewardCounter);
    w.zeros(4);
}

bool decode(ByteReader& r, user_back& m) {
    user_back out;
    r.u32(out.userId);
    r.text(out.nickname, 64);
    r.u8(out.sex);
    r.skip(67);
    r.i64(out.points);
    r.i64(out.gold);
    r.i64(out.secondCurrency);
    r.u8(out.profilePresent);
    r.skip(67);
    r.i32(out.rewardCounter);
    r.skip(4);
    if (!r.ok()) return false;
    m = std::move(out);
    return true;
}

void encode(ByteWriter& w, const user_back_ex& m) {
    w.u32(m.userId);
    w.text(m.contact, 64);
    w.zeros(128);
}

bool decode(ByteReader& r, user_back_ex& m) {
    user_back_ex out;
    r.u32(out.userId);
    r.text(out.contact, 64);
    r.skip(128);
    if (!r.ok()) return false;
    m = std::move(out);
    return true;
}

// Nothing pads the single byte of sex, so nickname starts at the odd offset 69. The three zeros at
// the end round 389 bytes up to 392.
void encode(ByteWriter& w, const ExternalProfile& m) {
    w.u32(m.userId);
    w.text(m.account, 64);
    w.u8(m.sex);
    w.text(m.nickname, 64);
    w.text(m.avatarUrl, 128);
    w.text(m.province, 64);
    w.text(m.city, 64);
    w.zeros(3);
}

bool decode(ByteReader& r, ExternalProfile& m) {
    ExternalProfile out;
    r.u32(out.userId);
    r.text(out.account, 64);
    r.u8(out.sex);
    r.text(out.nickname, 64);
    r.text(out.avatarUrl, 128);
    r.text(out.province, 64);
    r.text(out.city, 64);
    r.skip(3);
    if (!r.ok()) return false;
    m = std::move(out);
    return true;
}

// User first and then game, the opposite order to GameAndUserRequest, though both are eight bytes.
void encode(ByteWriter& w, const ReturnRequest& m) {
    w.u32(m.userId);
    w.i32(m.gameId);
}

bool decode(ByteReader& r, ReturnRequest& m) {
    ReturnRequest out;
    r.u32(out.userId);
    r.i32(out.gameId);
    if (!r.ok()) return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const user_state& m) {
    w.u32(m.userId);
    w.i32(m.gameId);
    w.i32(m.roomId);
    w.i32(m.state);
    w.i32(m.deskId);
    w.i32(m.seat);
}

bool decode(ByteReader& r, user_state& m) {
    user_state out;
    r.u32(out.userId);
    r.i32(out.gameId);
    r.i32(out.roomId);
    r.i32(out.state);
    r.i32(out.deskId);
    r.i32(out.seat);
    if (!r.ok()) return false;
    // The seat has to be valid just in these two states. In any other it is passed on untested, so
    // look at state before using seat as an index.
    bool atTable = out.state == user_state::kSeated || out.state == user_state::kPlaying;
    if (atTable && !validSeat(out.seat)) return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const NicknameChange& m) {
    w.u32(m.userId);
    w.text(m.nickname, 64);
}

// Checks that the layout is complete and adds no rule about the nickname's content, which is left
// to the caller.
bool decode(ByteReader& r, NicknameChange& m) {
    NicknameChange out;
    r.u32(out.userId);
    r.text(out.nickname, 64);
    if (!r.ok()) return false;
    m = std::move(out);
    return true;
}

}  // namespace protocol
