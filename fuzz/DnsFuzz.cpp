// The DNS reply reader on arbitrary bytes (the identifier it expects is the
// reply's own, so the fuzzer gets past that check), and the query builder on
// the same bytes as a name. Checks: no more addresses than the reply claims
// answers, and a built query is well formed: a header asking one question,
// labels of 1 to 63 bytes that spell the name, type A and class IN.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/Log.h"
#include "net/SWL_Gethostbyname.h"

namespace {

void checkQuery(const std::string& name, const std::vector<uint8_t>& q, uint16_t id) {
    check(q.size() >= 12 + 2 + 4 && q.size() <= 12 + 255 + 4);
    check(q[0] == (id >> 8) && q[1] == (id & 0xFF) && q[4] == 0 && q[5] == 1);
    std::string spelt;
    size_t pos = 12;
    while (q[pos] != 0) {
        const size_t n = q[pos];
        check(n >= 1 && n <= 63 && pos + 1 + n < q.size());
        if (!spelt.empty()) spelt += '.';
        spelt.append(q.begin() + static_cast<long>(pos) + 1, q.begin() + static_cast<long>(pos + 1 + n));
        pos += 1 + n;
    }
    check(q.size() == pos + 5 && q[pos + 2] == 1 && q[pos + 4] == 1);
    std::string expected = name;
    if (!expected.empty() && expected.back() == '.') expected.pop_back();
    check(spelt == expected);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](engine::LogLevel, const std::string&) {}, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint16_t id = size >= 2 ? static_cast<uint16_t>(data[0] << 8 | data[1]) : 0;
    const std::vector<uint32_t> addresses = SWL_ParseDnsReply(data, size, id);
    if (!addresses.empty()) {
        check(size >= 12);
        const size_t answers = static_cast<size_t>(data[6] << 8 | data[7]);
        check(addresses.size() <= answers);
        // A different identifier is never accepted.
        check(SWL_ParseDnsReply(data, size, static_cast<uint16_t>(id + 1)).empty());
    }

    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::vector<uint8_t> query = SWL_BuildDnsQuery(name, id);
    if (!query.empty()) checkQuery(name, query, id);
    return 0;
}
