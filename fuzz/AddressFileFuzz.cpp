// The gateway's address file as the lookup reads it (the first byte is the
// offset, the rest the fetched body), the file's name for a host, and the
// disguised canonical name (the rest as the name, the address from the
// body's first bytes). Checks: an accepted body is a dotted address and
// nothing else, the name keeps the host's length, and an undisguised address
// comes from the table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/Log.h"
#include "net/NetConfig.h"
#include "net/SWL_Gethostbyname.h"
#include "net/SWL_Public.h"
#include "protocol/LookupFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](engine::LogLevel, const std::string&) {}, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t offset = data[0];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);

    const uint32_t address = SWL_AddressFromLookupFile(body, offset);
    if (address != 0) {
        // What the publisher would have written for that address reads back.
        const std::string text = protocol::revealLookupBody(body, offset);
        check(text.find_first_not_of("0123456789.") == std::string::npos);
        check(SWL_AddressFromLookupFile(
                  protocol::disguiseLookupBody(SWL_DottedText(address), offset), offset) == address);
    }

    check(protocol::lookupFileName(body).size() == body.size());

    static const std::vector<uint8_t> table = net::defaultAddressTable();
    uint32_t raw = 0;
    std::memcpy(&raw, body.data(), std::min<size_t>(4, body.size()));
    const uint32_t revealed = SWL_RevealAddress(raw, body, table);
    if (revealed != raw) check(body.size() >= 10);
    return 0;
}
