/*
 * Converts the requests and replies for friend tables to and from fixed-size bodies. Each encode
 * has a decode that walks the same fields in the same order, with unused bytes written as zeros
 * and skipped on reading. The decoders read into a local, test r.ok() once after the last read and
 * leave the caller's message untouched on failure.
 */
#include "protocol/FriendTable.h"

namespace protocol {
namespace {

// Offset of the result byte in 0xB11B and 0xB11C.
constexpr size_t kResultAt = 28;
// Three fields of four bytes each. It leaves 28 - 12 = 16 bytes for the text that stands before
// the result byte.
constexpr size_t kDeskHead = 12;  // room id, desk id, owner

void encodeDeskHead(ByteWriter& w, const _friend_desk_rsp& m) {
    w.i32(m.roomId);
    w.i32(m.deskId);
    w.u32(m.ownerId);
}

void decodeDeskHead(ByteReader& r, _friend_desk_rsp& m) {
    r.i32(m.roomId);
    r.i32(m.deskId);
    r.u32(m.ownerId);
}

}  // namespace

void encode(ByteWriter& w, const FriendTableCreate& m) {
    w.i32(m.gameId);
    w.u32(m.userId);
    w.i32(m.roomId);
    // The 12 is the size of the three fields above, so a new field here has to change it in both
    // directions.
    w.zeros(FriendTableCreate::kBytes - 12);
}

bool decode(ByteReader& r, FriendTableCreate& m) {
    FriendTableCreate out;
    r.i32(out.gameId);
    r.u32(out.userId);
    r.i32(out.roomId);
    r.skip(FriendTableCreate::kBytes - 12);
    if (!r.ok()) return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const FriendTableJoin& m) {
    w.i32(m.gameId);
    w.u32(m.userId);
    w.i32(m.roomId);
    w.zeros(4);
    w.text(m.code, kJoinCodeField);
}

bool decode(ByteReader& r, FriendTableJoin& m) {
    FriendTableJoin out;
    r.i32(out.gameId);
    r.u32(out.userId);
    r.i32(out.roomId);
    r.skip(4);
    r.text(out.code, kJoinCodeField);
    if (!r.ok()) return false;
    m = std::move(out);
    return true;
}

void encode(ByteWriter& w, const _friend_desk_rsp& m) {
    encodeDeskHead(w, m);
    w.text(m.text, _friend_desk_rsp::kTextField);
}

bool decode(ByteReader& r, _friend_desk_rsp& m) {
    _friend_desk_rsp out;
    decodeDeskHead(r, out);
    r.text(out.text, _friend_desk_rsp::kTextField);
    if (!r.ok()) return false;
    m = std::move(out);
    return true;
}

// The text's width comes from the result byte's offset and not from kTextField, so the text can't
// push the result away from byte 28.
void encode(ByteWriter& w, const FriendDeskJoined& m) {
    encodeDeskHead(w, m.desk);
    w.text(m.desk.text, kResultAt - kDeskHead);
    w.u8(m.result);
    w.zeros(FriendDeskJoined::kBytes - kResultAt - 1);
}

bool decode(ByteReader& r, FriendDeskJoined& m) {
    FriendDeskJoined out;
    decodeDeskHead(r, out.desk);
    r.text(out.desk.text, kResultAt - kDeskHead);
    r.u8(out.result);
    r.skip(FriendDeskJoined::kBytes - kResultAt - 1);
    if (!r.ok()) return false;
    m = std::move(out);
    return true;
}

// Carries no desk data, yet keeps the result at the same offset as FriendDeskJoined does, so byte
// 28 holds it in both bodies.
void encode(ByteWriter& w, const FriendDeskRefused& m) {
    w.zeros(kResultAt);
    w.u8(m.result);
    w.zeros(FriendDeskRefused::kBytes - kResultAt - 1);
}

bool decode(ByteReader& r, FriendDeskRefused& m) {
    uint8_t result = 0;
    r.skip(kResultAt);
    r.u8(result);
    r.skip(FriendDeskRefused::kBytes - kResultAt - 1);
    if (!r.ok()) return false;
    m.result = result;
    return true;
}

}  // namespace protocol
