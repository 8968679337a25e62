/*
 * Builds the messages that invite friends to a room, from wording that online config can override.
 * getFriendShareInfo returns the text and, when a share address is configured, a URL-encoded
 * payload that is also part of the text. shareFriendRoom fills a template and passes the result
 * straight to the platform's share call. Both call initToast before they read the config.
 */
#include "lobby/FriendShare.h"

#include "bridge/PlatformBridge.h"
#include "engine/Log.h"
#include "text/TextTables.h"

namespace lobby {

std::string fillTemplate(const std::string& templ, const std::string& value) {
    std::string out;
    out.reserve(templ.size() + value.size());
    for (size_t i = 0; i < templ.size(); ++i) {
        // Every "%s" takes the same value, and any other '%' is copied as it is: "Room %s, 5%"
        // with "42" gives "Room 42, 5%".
        if (templ[i] == '%' && i + 1 < templ.size() && templ[i + 1] == 's') {
            out += value;
            ++i;
        } else {
            out += templ[i];
        }
    }
    return out;
}

std::string urlEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep c >> 4 within 0 to 15, the range of kHex. A space, 0x20, becomes "%20".
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

FriendShareInfo getFriendShareInfo(const std::string& nickname, const std::string& roomCode) {
    initToast();
    FriendShareInfo info;
    info.text = tavrin::common::getOnlineConfigParams(kFriendShareContentParam);
    if (info.text.empty()) info.text = LN_Share_Content;
    info.text += roomCode;
    const std::string address = tavrin::common::getOnlineConfigParams(kFriendShareAddressParam);
    // Without an address the payload stays empty and the text ends with the room code.
    if (!address.empty()) {
        // Put together piece by piece: a '%' in the nickname is text, not a format.
        info.payload = urlEncode("{username:'" + nickname + "',roomid:'" + roomCode + "'}");
        info.text += " " + address + "&msg=" + info.payload;
    }
    return info;
}

}  // namespace lobby

void shareFriendRoom(const char* templ, const char* value) {
    initToast();
    std::string chosen = tavrin::common::getOnlineConfigParams(LN_Share_Key);
    if (chosen.empty()) chosen = templ ? templ : "";
    const std::string text = lobby::fillTemplate(chosen, value ? value : "");
    engine::logInfo("share: " + text);
    tavrin::common::shareText(text, nullptr);
}
