#pragma once
// The address file of the gateway lookup: the file store publishes, for a
// host name, a small file holding the host's dotted IPv4 address in disguise.
// The game (which reads it) and fivara-server's file endpoint (which serves
// it) must agree on both halves of the scheme, so it lives here:
//
// - file name: the host name lower-cased and reversed, each letter replaced
//   through `letters` (the substitute of 'a' first), digits and '-' kept,
//   each '.' replaced by the substitute of the name's first character; then
//   ".dat";
// - contents: byte i of the text plus i plus `offset` (mod 256).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// The letter substitution and the byte offset of the address files.
inline constexpr const char* kDefaultLookupLetters = "qwertyuiopasdfghjklzxcvbnm";
inline constexpr uint8_t kDefaultLookupOffset = 7;
// An address file holds a dotted IPv4 address: at most 15 bytes.
inline constexpr size_t kMaxAddressFileBytes = 15;

// The file name for a host name, ".dat" included; nothing for a name that is
// empty, longer than 127 bytes, or holds a character other than a letter,
// digit, '-' or '.', or when `letters` is not 26 distinct lower-case letters.
std::optional<std::string> addressFileName(std::string_view host, std::string_view letters);

std::string disguiseAddressText(std::string_view text, uint8_t offset);
std::string revealAddressText(std::string_view body, uint8_t offset);

}  // namespace protocol
