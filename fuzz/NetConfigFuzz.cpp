// fivara.conf as the game reads it: the file's lines into values, and the
// values into the network settings. Checks: keys and values come out trimmed
// and never empty keys; the settings keep a usable shape (an address table of
// 26 rows of 256, the host fields never empty but for a switched-off ranking
// service).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "OnlineParamsText.h"
#include "engine/Log.h"
#include "net/NetConfig.h"

namespace {

bool trimmed(const std::string& s) {
    const std::string_view space = " \t\r\n";
    return s.empty() ||
           (space.find(s.front()) == space.npos && space.find(s.back()) == space.npos);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](engine::LogLevel, const std::string&) {}, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto params = bridge::parseOnlineParams(text);
    for (const auto& [key, value] : params) {
        check(!key.empty() && key.front() != '#' && trimmed(key) && trimmed(value));
        check(key.find('\n') == std::string::npos && value.find('\n') == std::string::npos);
    }
    const net::NetConfig c = net::configFromParams([&](const std::string& key) {
        auto it = params.find(key);
        return it == params.end() ? std::string() : it->second;
    });
    check(c.addressTable.size() == 26 * 256);
    check(!c.gatewayHost.empty() && !c.fallbackAddress.empty() && !c.fileStoreBase.empty() &&
          !c.resolverAddress.empty() && !c.lookupLetters.empty());
    return 0;
}
