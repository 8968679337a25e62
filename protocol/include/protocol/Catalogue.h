#pragma once
// The catalogue as one check: which body each command has in each direction.
// A peer (the server's front door, the bot, the fuzzers) can refuse a
// malformed message before it reaches the logic that handles it.
#include <cstdint>
#include <span>

namespace protocol {

enum class Sender { Client, Server };

// True when `afterHead` (the payload after its message head) is what
// `command` carries when `from` sends it: the routing prefix first where the
// client's table messages have one, then a whole body of the command's
// layout with every value in range (lists: any number of whole records).
// Commands whose body nobody reads (0x4020, 0xA005, 0xC005, ...) accept any
// bytes. False for a command this side never receives from `from`, for
// unknown codes and for the friend range, whose bodies are not in this
// catalogue.
bool wellFormed(uint16_t command, Sender from, std::span<const uint8_t> afterHead);

}  // namespace protocol
