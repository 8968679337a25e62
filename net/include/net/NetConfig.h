#pragma once
// Settings of the system for the network client, read from fivara.conf (the
// file the platform bridge reads its online parameters from). Every key is
// optional; a missing or empty key keeps the default, which matches
// fivara-server's own defaults, so a fresh checkout talks to 127.0.0.1.
//
// | Key              | Default                   | Meaning                          |
// |------------------|---------------------------|----------------------------------|
// | frame_word       | 0x5A3C96E1                | payload scrambling word          |
// | gateway_host     | 127.0.0.1                 | the gateway's host name          |
// | gateway_port     | 6200                      |                                  |
// | fallback_address | 127.0.0.1                 | used when a name resolves to none|
// | ranking_host     | 127.0.0.1; "none": off    | the ranking service              |
// | ranking_port     | 6600                      |                                  |
// | file_store_base  | http://127.0.0.1:6280/    | where the address files are      |
// | resolver_address | 127.0.0.1                 | recursive resolver of our DNS    |
// | resolver_port    | 53                        |                                  |
// | lookup_letters   | qwertyuiopasdfghjklzxcvbnm| file-name letter substitution    |
// | lookup_offset    | 7                         | address file byte offset         |
// | address_table    | built in (see below)      | 26 x 256 bytes as 13312 hex digits|
//
// Numbers may be decimal or 0x-hex; a value that does not parse keeps the
// default and is reported in one log line.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace net {

struct NetConfig {
    uint32_t frameWord;
    std::string gatewayHost;
    uint16_t gatewayPort;
    std::string fallbackAddress;
    std::string rankingHost;  // empty: no ranking service
    uint16_t rankingPort;
    std::string fileStoreBase;
    std::string resolverAddress;
    uint16_t resolverPort;
    std::string lookupLetters;
    uint8_t lookupOffset;
    // Row r, column b at r * 256 + b: the substitute of address byte b in a
    // disguised canonical name whose row letter is r.
    std::vector<uint8_t> addressTable;

    int connectTimeoutMs = 5000;
    // A started frame (or a pending send) that makes no progress for this
    // long means the connection is lost.
    int stallTimeoutMs = 5000;
    // One attempt of our own DNS query.
    int dnsWaitMs = 2000;
    // How long a request waits for the first byte of its reply.
    int replyTimeoutMs = 5000;

    NetConfig();
};

// The built-in address table: every row a permutation of 0..255.
std::vector<uint8_t> defaultAddressTable();

// The settings as fivara.conf gives them (through the bridge's online
// parameters). Main thread only.
NetConfig configFromOnlineParams();
// The same from any source of fivara.conf's values ("" when a key is absent).
using Params = std::function<std::string(const std::string& key)>;
NetConfig configFromParams(const Params& param);

// The settings the network code uses from now on; thread-safe. Read on the
// main thread at launch; tests set their own.
void setNetConfig(const NetConfig& config);
NetConfig netConfig();

}  // namespace net
