#pragma once
// The server's rules for a nickname a player chooses (0xC013).
#include <string>
#include <string_view>

#include "hall/ForbiddenWords.h"

namespace server {

enum class NicknameCheck {
    Ok,
    Empty,      // nothing but spaces
    TooLong,    // more than 15 bytes
    BadText,    // not UTF-8, or a control character
    Forbidden,  // holds a forbidden word
    Reserved,   // the shape of the names the server gives new guests
};
const char* describe(NicknameCheck c);

// Whole, shortest-form UTF-8 sequences only, and no control characters
// (C0, DEL, C1): for any text drawn on other players' screens.
bool printableUtf8(std::string_view s);

// Checks `wanted` with its leading and trailing spaces removed, the form in
// which it is stored and sent back (`accepted`).
NicknameCheck checkNickname(std::string_view wanted, const ForbiddenWords& words,
                            std::string& accepted);

}  // namespace server
