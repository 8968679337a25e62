#pragma once
// Name resolution: the system resolver, the gateway lookup that races it
// against an address file on the file store, and our own DNS query to a
// configured recursive resolver. Addresses are IPv4 in network byte order
// (the first byte in memory is the first dotted part); 0 means none.
// Any thread; nothing here uses gethostbyname, which is not thread-safe.
#include <cstdint>
#include <string>
#include <vector>

#include "net/NetConfig.h"

// A dotted name is converted directly; otherwise the first IPv4 address of
// the system resolver. 0 when none.
uint32_t SWL_Gethostbyname3(const char* name);
int SWL_Gethostbyname3(const char* name, char* text);

// The gateway lookup. A dotted name needs no lookup. Otherwise the system
// resolver (on this thread) races the address file (on a worker thread):
// the file wins when it gives an address within about a second after the
// resolver answered (and no later than 3.5 s from the start); else the
// resolver's address, undisguised when its canonical name says so.
uint32_t SWL_Gethostbyname4(const char* name, const net::NetConfig& config);
int SWL_Gethostbyname4(const char* name, char* text, const net::NetConfig& config);

// Our own DNS query (type A, class IN) to the configured resolver: up to 3
// attempts of config.dnsWaitMs each. The addresses of the answer, in order;
// none on any failure. A dotted name gives itself.
std::vector<uint32_t> SWL_Gethostbyname(const char* name, const net::NetConfig& config);
uint32_t SWL_Gethostbyname2(const char* name, const net::NetConfig& config);

// Pieces of the lookup, for tests and the lookup itself.

// The system resolver's first IPv4 address and the canonical name it
// reached the address through ("" when none was given).
uint32_t SWL_ResolveWithCanonicalName(const char* name, std::string& canonicalName);

// The address behind a disguised canonical name: when letters 5 and 6 of the
// name are both 'a' (any case), letters 7 to 10 name the rows of `table`
// that replace the four address bytes. An address whose canonical name is
// shorter or holds other characters there is returned as it is.
uint32_t SWL_RevealAddress(uint32_t address, const std::string& canonicalName,
                           const std::vector<uint8_t>& table);

// The address file's address for a host: fetched from the file store and
// undisguised; 0 when absent, too long or not a dotted address.
uint32_t GetFromAli(const std::string& host, const net::NetConfig& config, double timeoutSeconds);
// The address an address file's body gives: undisguised with `offset`; 0
// when it is not a dotted address.
uint32_t SWL_AddressFromLookupFile(const std::string& body, uint8_t offset);

// A DNS reply to a query with this identifier; the A addresses it holds, none
// for a refusal, a mismatched id or a malformed message.
std::vector<uint32_t> SWL_ParseDnsReply(const uint8_t* data, size_t length, uint16_t id);
// The query for a name; empty for an invalid name (an empty label, a label
// above 63 bytes, a name above 253 bytes).
std::vector<uint8_t> SWL_BuildDnsQuery(const std::string& name, uint16_t id);
