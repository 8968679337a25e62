/*
 * Clips the texts of a record taken by value, so the caller's record keeps its full text and the
 * clipped copy is returned.
 */
#include "BoundedRecords.h"

#include "protocol/Bytes.h"

namespace lobby_detail {

// A width of 64 keeps at most 63 bytes. Width 0 is handled apart, since subtracting one from it
// would wrap to a huge limit.
std::string boundedText(std::string_view text, std::size_t fieldWidth) {
    text = text.substr(0, text.find('\0'));
    return std::string(protocol::clipUtf8(text, fieldWidth > 0 ? fieldWidth - 1 : 0));
}

protocol::user_back bounded(protocol::user_back record) {
    record.nickname = boundedText(record.nickname, kNicknameField);
    return record;
}

protocol::user_back_ex bounded(protocol::user_back_ex record) {
    record.contact = boundedText(record.contact, kContactField);
    return record;
}

protocol::player_info bounded(protocol::player_info record) {
    record.nickname = boundedText(record.nickname, kNicknameField);
    record.avatarUrl = boundedText(record.avatarUrl, kAvatarUrlField);
    return record;
}

protocol::_friend_desk_rsp bounded(protocol::_friend_desk_rsp record) {
    record.text = boundedText(record.text, protocol::_friend_desk_rsp::kTextField);
    return record;
}

}  // namespace lobby_detail
