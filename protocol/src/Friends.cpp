/*
 * Converts the friend system's bodies, from profiles and applications to invitations and chat, to
 * and from their wire layout. Nothing on the wire marks where a field begins, so each encode and
 * its decode must list the same fields, widths and gaps in the same order. Every decoder except
 * the one for FriendApplyAnswer passes a lambda to decodeWhole, which commits the result if all of
 * it could be read.
 */
#include "protocol/Friends.h"

namespace protocol {
namespace {

// Reads into a copy and hands it over only when the whole layout was there.
template <class T, class F>
bool decodeWhole(ByteReader& r, T& m, F read) {
    // T has to be default-constructible and movable. The callback's reads are not tested one by
    // one, so r.ok() afterwards must still show a failure part way through. On failure m keeps its
    // old value, but the reader is not moved back.
    T out;
    read(out);
    if (!r.ok()) return false;
    m = std::move(out);
    return true;
}

}  // namespace

void encode(ByteWriter& w, const friend_info& m) {
    w.u32(m.userId);
    w.text(m.nickname, friend_info::kNameField);
    w.text(m.remark, friend_info::kNameField);
    w.u8(m.sex);
    // Brings the one-byte sex up to four bytes, so that the counts start on a multiple of four:
    // with 64-byte names, sex is at byte 132 and wins at 136.
    w.zeros(3);
    w.i32(m.wins);
    w.i32(m.losses);
    w.i32(m.escapes);
    w.i32(m.draws);
    w.i64(m.points);
    // These bytes have no member in friend_info. The decoder skips them, so whatever a peer put
    // there is lost when the record is encoded again.
    w.zeros(16);
    w.text(m.avatar, friend_info::kAvatarField);
    w.i32(m.state);
    w.u32(m.detail1);
    w.u32(m.detail2);
    w.i32(m.daysOffline);
    w.zeros(92);
}

bool decode(ByteReader& r, friend_info& m) {
    return decodeWhole(r, m, [&](friend_info& o) {
        r.u32(o.userId);
        r.text(o.nickname, friend_info::kNameField);
        r.text(o.remark, friend_info::kNameField);
        r.u8(o.sex);
        r.skip(3);
        r.i32(o.wins);
        r.i32(o.losses);
        r.i32(o.escapes);
        r.i32(o.draws);
        r.i64(o.points);
        r.skip(16);
        r.text(o.avatar, friend_info::kAvatarField);
        r.i32(o.state);
        r.u32(o.detail1);
        r.u32(o.detail2);
        r.i32(o.daysOffline);
        r.skip(92);
    });
}

// Holds state, detail1 and detail2 in the same order as friend_info does, but without the
// daysOffline that follows them there.
void encode(ByteWriter& w, const _st_friend_state& m) {
    w.u32(m.userId);
    w.i32(m.state);
    w.u32(m.detail1);
    w.u32(m.detail2);
}

bool decode(ByteReader& r, _st_friend_state& m) {
    return decodeWhole(r, m, [&](_st_friend_state& o) {
        r.u32(o.userId);
        r.i32(o.state);
        r.u32(o.detail1);
        r.u32(o.detail2);
    });
}

void encode(ByteWriter& w, const FriendUserRequest& m) {
    w.u32(m.userId);
    // The 4 stands for the user id just written; the rest of the body is zeros up to its fixed
    // size.
    w.zeros(FriendUserRequest::kBytes - 4);
}

bool decode(ByteReader& r, FriendUserRequest& m) {
    return decodeWhole(r, m, [&](FriendUserRequest& o) {
        r.u32(o.userId);
        r.skip(FriendUserRequest::kBytes - 4);
    });
}

void encode(ByteWriter& w, const FriendSearchRequest& m) {
    w.u32(m.userId);
    w.text(m.key, FriendSearchRequest::kKeyField);
}

bool decode(ByteReader& r, FriendSearchRequest& m) {
    return decodeWhole(r, m, [&](FriendSearchRequest& o) {
        r.u32(o.userId);
        r.text(o.key, FriendSearchRequest::kKeyField);
    });
}

void encode(ByteWriter& w, const FriendPairRequest& m) {
    w.u32(m.userId);
    w.u32(m.otherId);
    // Two four-byte ids come first, hence the 8.
    w.zeros(FriendPairRequest::kBytes - 8);
}

bool decode(ByteReader& r, FriendPairRequest& m) {
    return decodeWhole(r, m, [&](FriendPairRequest& o) {
        r.u32(o.userId);
        r.u32(o.otherId);
        r.skip(FriendPairRequest::kBytes - 8);
    });
}

void encode(ByteWriter& w, const FriendApplyAnswer& m) {
    w.u32(m.userId);
    w.u32(m.applicantId);
    w.u32(m.answer);
    w.zeros(FriendApplyAnswer::kBytes - 12);
}

bool decode(ByteReader& r, FriendApplyAnswer& m) {
    FriendApplyAnswer out;
    r.u32(out.userId);
    r.u32(out.applicantId);
    r.u32(out.answer);
    r.skip(FriendApplyAnswer::kBytes - 12);
    if (!r.ok()) return false;
    // A complete body is still refused if its answer is neither of the two known values. This
    // extra test is what decodeWhole has no place for, and it runs before m is assigned.
    if (out.answer != FriendApplyAnswer::kAccept && out.answer != FriendApplyAnswer::kRefuse)
        return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const FriendRemarkRequest& m) {
    w.u32(m.userId);
    w.u32(m.friendId);
    w.text(m.remark, FriendRemarkRequest::kRemarkField);
}

bool decode(ByteReader& r, FriendRemarkRequest& m) {
    return decodeWhole(r, m, [&](FriendRemarkRequest& o) {
        r.u32(o.userId);
        r.u32(o.friendId);
        r.text(o.remark, FriendRemarkRequest::kRemarkField);
    });
}

void encode(ByteWriter& w, const request_friend_play_game& m) {
    w.u32(m.inviterId);
    w.text(m.inviterName, friend_info::kNameField);
    w.u32(m.inviteeId);
    // The number of words in room is part of the layout: one more element would move roomCode by
    // four bytes, for the encoder and the decoder alike.
    for (uint32_t word : m.room) w.u32(word);
    w.text(m.roomCode, 64);
}

bool decode(ByteReader& r, request_friend_play_game& m) {
    return decodeWhole(r, m, [&](request_friend_play_game& o) {
        r.u32(o.inviterId);
        r.text(o.inviterName, friend_info::kNameField);
        r.u32(o.inviteeId);
        for (uint32_t& word : o.room) r.u32(word);
        r.text(o.roomCode, 64);
    });
}

void encode(ByteWriter& w, const FriendInviteAnswer& m) {
    w.u32(m.userId);
    w.text(m.nickname, friend_info::kNameField);
    w.u32(m.inviterId);
    w.u32(m.answer);
    // 76 is 4 + 64 + 4 + 4 for the fields above, which holds while kNameField is 64.
    w.zeros(FriendInviteAnswer::kBytes - 76);
}

bool decode(ByteReader& r, FriendInviteAnswer& m) {
    return decodeWhole(r, m, [&](FriendInviteAnswer& o) {
        r.u32(o.userId);
        r.text(o.nickname, friend_info::kNameField);
        r.u32(o.inviterId);
        // Any 32-bit value gets through here, in contrast to FriendApplyAnswer, so handling an
        // unexpected answer falls to the caller.
        r.u32(o.answer);
        r.skip(FriendInviteAnswer::kBytes - 76);
    });
}

// The result is at byte 4, and the three zeros after it put the reason at byte 8.
void encode(ByteWriter& w, const FriendInviteResult& m) {
    w.zeros(4);
    w.u8(m.result);
    w.zeros(3);
    w.i32(m.reason);
}

bool decode(ByteReader& r, FriendInviteResult& m) {
    return decodeWhole(r, m, [&](FriendInviteResult& o) {
        r.skip(4);
        r.u8(o.result);
        r.skip(3);
        r.i32(o.reason);
    });
}

// Six four-byte words come first, so the text begins at byte 24.
void encode(ByteWriter& w, const FriendChatMessage& m) {
    w.u32(m.kind);
    w.u32(m.sequence);
    w.u32(m.senderId);
    w.u32(m.receiverId);
    w.u32(m.route1);
    w.u32(m.route2);
    w.text(m.text, FriendChatMessage::kTextField);
}

bool decode(ByteReader& r, FriendChatMessage& m) {
    return decodeWhole(r, m, [&](FriendChatMessage& o) {
        r.u32(o.kind);
        r.u32(o.sequence);
        r.u32(o.senderId);
        r.u32(o.receiverId);
        r.u32(o.route1);
        r.u32(o.route2);
        r.text(o.text, FriendChatMessage::kTextField);
    });
}

// Has the same six words as the start of FriendChatMessage but in another order: here route1 is at
// byte 8 and senderId at 16, there it is the other way round. The two can't share a helper.
void encode(ByteWriter& w, const FriendChatReceipt& m) {
    w.u32(m.kind);
    w.u32(m.sequence);
    w.u32(m.route1);
    w.u32(m.route2);
    w.u32(m.senderId);
    w.u32(m.receiverId);
}

bool decode(ByteReader& r, FriendChatReceipt& m) {
    return decodeWhole(r, m, [&](FriendChatReceipt& o) {
        r.u32(o.kind);
        r.u32(o.sequence);
        r.u32(o.route1);
        r.u32(o.route2);
        r.u32(o.senderId);
        r.u32(o.receiverId);
    });
}

}  // namespace protocol
