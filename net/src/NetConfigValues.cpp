// The settings' defaults and their reading from fivara.conf's values, apart
// from where the values come from.
#include <charconv>

#include "engine/Log.h"
#include "net/NetConfig.h"
#include "protocol/Defaults.h"
#include "protocol/LookupFile.h"

namespace net {
namespace {

// Accepts the text only when all of it is a number no greater than max, and leaves out untouched
// otherwise. from_chars skips no white space and takes no sign here, so " 53" and "-1" fail.
bool parseNumber(const std::string& text, uint64_t max, uint64_t& out) {
    std::string_view s = text;
    int base = 10;
    // The size test leaves a bare "0x" to the decimal parse, which stops at the x and fails;
    // "0x1F" becomes "1F" in base 16, so 31.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // The end test refuses trailing characters, as in "6200x"; ec also covers values beyond 64
    // bits.
    if (ec != std::errc() || end != s.data() + s.size() || v > max) return false;
    out = v;
    return true;
}

template <typename T>
void readNumber(const Params& param, const char* key, uint64_t max, T& field) {
    const std::string text = param(key);
    if (text.empty()) return;
    uint64_t v = 0;
    if (parseNumber(text, max, v)) {
        // The cast loses nothing as long as max fits T, so each caller passes the limit of its
        // field's type.
        field = static_cast<T>(v);
    } else {
        engine::logError(std::string("fivara.conf: ") + key +
                         " is not a number in range; kept the default");
    }
}

void readText(const Params& param, const char* key, std::string& field) {
    std::string text = param(key);
    if (!text.empty()) field = std::move(text);
}

void readAddressTable(const Params& param, std::vector<uint8_t>& table) {
    const std::string hex = param("address_table");
    if (hex.empty()) return;
    // Parsed into a separate vector, so that a bad digit late in the text leaves the default table
    // whole.
    std::vector<uint8_t> out(26 * 256);
    bool ok = hex.size() == out.size() * 2;
    for (size_t i = 0; ok && i < out.size(); ++i) {
        // Each pair of digits gives one byte; checking end refuses a pair such as "4g", where only
        // the 4 parses.
        auto [end, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, out[i], 16);
        ok = ec == std::errc() && end == hex.data() + 2 * i + 2;
    }
    if (ok) {
        table = std::move(out);
    } else {
        engine::logError("fivara.conf: address_table is not 13312 hex digits; kept the default");
    }
}

}  // namespace

NetConfig::NetConfig()
    : frameWord(protocol::kDefaultFrameWord),
      gatewayHost(protocol::kDefaultGatewayHost),
      gatewayPort(protocol::kGatewayPort),
      fallbackAddress(protocol::kDefaultFallbackAddress),
      rankingHost("127.0.0.1"),
      rankingPort(protocol::kRankingPort),
      fileStoreBase("http://127.0.0.1:" + std::to_string(protocol::kDefaultFileStorePort) + "/"),
      resolverAddress("127.0.0.1"),
      resolverPort(53),
      lookupLetters(std::string(protocol::kDefaultLookupLetters)),
      lookupOffset(protocol::kDefaultLookupOffset),
      addressTable(defaultAddressTable()) {}

// Row 1 multiplies by 3 and adds 13, so byte 2 becomes 19 and byte 255 becomes 778 mod 256 = 10;
// row 0 maps each byte to itself.
std::vector<uint8_t> defaultAddressTable() {
    std::vector<uint8_t> table(26 * 256);
    // An odd multiplier keeps every row a permutation, so the publisher of
    // disguised names can invert it.
    for (int r = 0; r < 26; ++r)
        for (int b = 0; b < 256; ++b)
            table[r * 256 + b] = static_cast<uint8_t>(b * (2 * r + 1) + 13 * r);
    return table;
}

NetConfig configFromParams(const Params& param) {
    NetConfig c;
    readNumber(param, "frame_word", 0xFFFFFFFFu, c.frameWord);
    readText(param, "gateway_host", c.gatewayHost);
    readNumber(param, "gateway_port", 65535, c.gatewayPort);
    readText(param, "fallback_address", c.fallbackAddress);
    readText(param, "ranking_host", c.rankingHost);
    // An empty value keeps the default, so switching the ranking service off takes a word of its
    // own.
    if (c.rankingHost == "none") c.rankingHost.clear();
    readNumber(param, "ranking_port", 65535, c.rankingPort);
    readText(param, "file_store_base", c.fileStoreBase);
    readText(param, "resolver_address", c.resolverAddress);
    readNumber(param, "resolver_port", 65535, c.resolverPort);
    readText(param, "lookup_letters", c.lookupLetters);
    readNumber(param, "lookup_offset", 255, c.lookupOffset);
    readAddressTable(param, c.addressTable);
    return c;
}

}  // namespace net
