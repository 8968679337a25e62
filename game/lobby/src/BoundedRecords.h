#pragma once
// Texts kept in the caches are held as the wire fields hold them, whoever
// built the record (a decoder, or a screen copying text from the platform):
// up to the first zero byte, at most the field's width less its terminator,
// never ending in a cut UTF-8 sequence.

#include <cstddef>
#include <string>
#include <string_view>

#include "protocol/FriendTable.h"
#include "protocol/Session.h"
#include "protocol/Table.h"

namespace lobby_detail {

// Widths of the text fields on the wire, terminator included.
inline constexpr std::size_t kNicknameField = 64;
inline constexpr std::size_t kContactField = 64;
inline constexpr std::size_t kAvatarUrlField = 139;
inline constexpr std::size_t kAccountNameField = 64;

std::string boundedText(std::string_view text, std::size_t fieldWidth);

protocol::user_back bounded(protocol::user_back record);
protocol::user_back_ex bounded(protocol::user_back_ex record);
protocol::player_info bounded(protocol::player_info record);
protocol::_friend_desk_rsp bounded(protocol::_friend_desk_rsp record);

}  // namespace lobby_detail
