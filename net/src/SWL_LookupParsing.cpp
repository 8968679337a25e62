// The parsing half of name resolution, apart from its sockets and threads:
// DNS messages, disguised canonical names and the address file's body.
#include <cstring>
#include <string_view>

#include "engine/Log.h"
#include "net/SWL_Gethostbyname.h"
#include "net/SWL_Public.h"
#include "protocol/LookupFile.h"

namespace {

// Gives 0 to 25 for a letter of either case and -1 for anything else.
int letterNumber(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    return -1;
}

}  // namespace

// Undoes the disguise of an address when the canonical name carries the mark for it. Characters 4
// to 9 are the code: two mark letters, then one letter for each address byte. Whenever the name or
// the table does not fit, the address comes back unchanged.
uint32_t SWL_RevealAddress(uint32_t address, const std::string& canonicalName,
                           const std::vector<uint8_t>& table) {
    if (canonicalName.size() < 10 || table.size() != 26 * 256) return address;
    int n[6];
    for (int i = 0; i < 6; ++i) {
        n[i] = letterNumber(canonicalName[4 + i]);
        if (n[i] < 0) return address;
    }
    // Zero only when both mark letters are a or A, since each term is at least 0.
    if (n[0] * 26 + n[1] != 0) return address;
    uint8_t bytes[4];
    std::memcpy(bytes, &address, 4);
    // Each letter picks a row of 256 entries and the old byte picks the entry in it: letter b with
    // byte 10 reads table[266]. The bytes are taken in memory order, which is the order they are
    // written in dotted text.
    for (int i = 0; i < 4; ++i) bytes[i] = table[n[2 + i] * 256 + bytes[i]];
    std::memcpy(&address, bytes, 4);
    return address;
}

uint32_t SWL_AddressFromLookupFile(const std::string& body, uint8_t offset) {
    const std::string text = protocol::revealLookupBody(body, offset);
    uint32_t address = 0;
    // The whole body must be the address: digits and dots only, so neither a
    // zero byte nor a space and anything behind it (which the dotted-address
    // reader would stop at) gets through.
    if (text.find_first_not_of("0123456789.") != std::string::npos ||
        SWL_inet_aton(text.c_str(), &address) != 0)
        return 0;
    return address;
}

std::vector<uint8_t> SWL_BuildDnsQuery(const std::string& name, uint16_t id) {
    std::string_view rest = name;
    if (!rest.empty() && rest.back() == '.') rest.remove_suffix(1);
    // With the first length byte and the closing zero, 253 characters make the 255 bytes DNS
    // allows for a name.
    if (rest.empty() || rest.size() > 253) return {};
    // The header: the id with its high byte first, the flag asking for recursion, one question and
    // no records.
    std::vector<uint8_t> q = {static_cast<uint8_t>(id >> 8),
                              static_cast<uint8_t>(id),
                              0x01,
                              0x00,
                              0,
                              1,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0};
    for (;;) {
        const size_t dot = rest.find('.');
        const std::string_view label = rest.substr(0, dot);
        // An empty label, as in a..b, would be written as a zero byte and end the name early.
        // Lengths above 63 would collide with the bits that mark a pointer.
        if (label.empty() || label.size() > 63) return {};
        q.push_back(static_cast<uint8_t>(label.size()));
        q.insert(q.end(), label.begin(), label.end());
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    // The zero that ends the name, then type 1 (A) and class 1 (IN).
    q.insert(q.end(), {0, 0, 1, 0, 1});
    return q;
}

namespace {

// Steps over a name in a message; false when it runs past the end.
bool skipName(const uint8_t* data, size_t length, size_t& pos) {
    while (pos < length) {
        const uint8_t n = data[pos];
        if (n == 0) {
            pos += 1;
            return true;
        }
        // A compression pointer takes two bytes and ends the name; it is not followed, so a
        // pointer loop cannot trap this walk.
        if (n >= 192) {
            pos += 2;
            return pos <= length;
        }
        if (n > 63) return false;
        pos += 1 + n;
    }
    return false;
}

uint16_t read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

}  // namespace

// Collects the IPv4 addresses of a reply in the order they stand in it. A reply cut short among
// its answers still yields the addresses read before the cut.
std::vector<uint32_t> SWL_ParseDnsReply(const uint8_t* data, size_t length, uint16_t id) {
    std::vector<uint32_t> out;
    if (length < 12 || read16(data) != id) return out;
    const uint16_t flags = read16(data + 2);
    // The top bit marks a reply rather than a query, and code 5 in the low four bits means
    // refused.
    if ((flags & 0x8000) == 0 || (flags & 0x000F) == 5) return out;
    const uint16_t questions = read16(data + 4);
    const uint16_t answers = read16(data + 6);
    if (answers == 0) return out;
    size_t pos = 12;
    for (uint16_t i = 0; i < questions; ++i) {
        // skipName succeeds only with pos at or before length, so this unsigned subtraction cannot
        // wrap.
        if (!skipName(data, length, pos) || length - pos < 4) {
            engine::logError("dns: the reply ends inside its question");
            return {};
        }
        pos += 4;
    }
    for (uint16_t i = 0; i < answers; ++i) {
        if (!skipName(data, length, pos) || length - pos < 10) {
            engine::logError("dns: the reply ends inside an answer");
            break;
        }
        const uint16_t type = read16(data + pos);
        const uint16_t cls = read16(data + pos + 2);
        // The fixed part of a record is type 2, class 2, time to live 4 and data length 2 bytes,
        // which puts the length at offset 8.
        const uint16_t dataLength = read16(data + pos + 8);
        pos += 10;
        if (length - pos < dataLength) {
            engine::logError("dns: an answer's data runs past the reply");
            break;
        }
        // Other records, such as the aliases that often come before the address, are stepped over
        // by their data length.
        if (type == 1 && cls == 1 && dataLength == 4) {
            uint32_t address;
            std::memcpy(&address, data + pos, 4);
            out.push_back(address);
        }
        pos += dataLength;
    }
    return out;
}
