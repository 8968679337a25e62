#pragma once
// Sharing a friend table: the share text and link payload built from the
// configured share words and address, and sharing a text through the
// platform with a template that may come from the remote configuration.
//
// Main thread only.

#include <string>

namespace lobby {

// Online parameters of the deployment; "" when not configured.
inline constexpr const char* kFriendShareContentParam = "friend_room_share_content";
inline constexpr const char* kFriendShareAddressParam = "friend_room_share_url";

struct FriendShareInfo {
    std::string text;     // what is shared (and copied to the clipboard)
    std::string payload;  // the link's URL-encoded payload; "" without a share address
};

// Every "%s" of the template replaced by the value, by plain substitution:
// no other '%' sequence means anything, and a "%s" inside the value stays.
std::string fillTemplate(const std::string& templ, const std::string& value);
// Percent-encoding of every byte but the unreserved ones (RFC 3986).
std::string urlEncode(const std::string& text);
// The share words (configured, else LN_Share_Content) and the room code;
// with a configured share address also " <address>&msg=<payload>", the
// payload being the URL-encoded "{username:'<nickname>',roomid:'<code>'}".
FriendShareInfo getFriendShareInfo(const std::string& nickname, const std::string& roomCode);

}  // namespace lobby

// The template is the remote parameter named by LN_Share_Key when that is
// present and not empty, else the given one; the filled text goes to the
// platform's share call.
void shareFriendRoom(const char* templ, const char* value);
