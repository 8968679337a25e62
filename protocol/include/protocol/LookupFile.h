#pragma once
// The file that the gateway lookup fetches over HTTP beside the name
// resolver. Its name and contents are lightly disguised so that a casual
// look at the file store does not show which address a name leads to; the
// scheme's two settings must match between the game and whoever publishes
// the files (fivara-server's HTTP endpoint by default).
//
// File name: the host name reversed, each letter replaced through the letter
// substitution (case kept; other characters kept), and each "." replaced by
// the last character of that result. The file is `<base><name>.dat`.
//
// Contents: the dotted IPv4 address of the host, each byte i (from 0) raised
// by i + offset, modulo 256.
#include <cstdint>
#include <string>
#include <string_view>

namespace protocol {

// The substitute of 'a', 'b', ... 'z', in that order (a permutation).
inline constexpr std::string_view kDefaultLookupLetters = "qwertyuiopasdfghjklzxcvbnm";
inline constexpr uint8_t kDefaultLookupOffset = 7;

std::string lookupFileName(std::string_view host, std::string_view letters = kDefaultLookupLetters);
std::string disguiseLookupBody(std::string_view dotted, uint8_t offset = kDefaultLookupOffset);
std::string revealLookupBody(std::string_view body, uint8_t offset = kDefaultLookupOffset);

}  // namespace protocol
