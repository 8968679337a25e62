// fivara-server.conf as the server reads it, over the built-in defaults.
// Checks: whatever is accepted keeps every number within the range its key
// allows (so no clock, rate or limit comes out NaN, infinite or negative).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "config/ServerConfig.h"

namespace {

bool within(double v, double low, double high) {
    return v >= low && v <= high;  // false for NaN
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    server::ServerConfig c;
    std::string error;
    if (!server::applyConfigText(text, "fuzz.conf", c, error)) {
        check(!error.empty());
        return 0;
    }
    check(within(c.loginTimeoutSeconds, 1, 3600) && within(c.idleTimeoutSeconds, 1, 86400) &&
          within(c.serviceIdleTimeoutSeconds, 1, 3600));
    check(within(c.rateLimit, 0, 1e9) && within(c.rateBurst, 1, 1e9));
    check(c.maxConnections >= 1 && c.maxConnections <= 1000000);
    check(within(c.idleExitMinutes, 0, 1e6));
    check(within(c.turnSeconds, 0.05, 3600) && within(c.answerSeconds, 0.05, 3600) &&
          within(c.graceSeconds, 0.05, 86400) && within(c.houseWaitSeconds, 0.05, 3600));
    check(c.store == server::ServerConfig::StoreKind::Sqlite ||
          c.store == server::ServerConfig::StoreKind::Postgresql);
    return 0;
}
