// The ranking service's payloads on arbitrary bytes: the header and the
// registration request as the service reads them, the registration reply as
// the game reads it. Checks: a decoded request's body length fits the
// payload, and a decoded request or reply encodes back and decodes again to
// the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "protocol/Ranking.h"

namespace {

using namespace protocol;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> in(data, size);

    RankingHeader h;
    if (decodeRankingHeader(in, h)) {
        check(size >= kRankingHeaderBytes && h.bodyLength >= 0 &&
              static_cast<size_t>(h.bodyLength) <= size - kRankingHeaderBytes);
    }

    RegisterRequest request;
    if (decodeRegisterRequest(in, request)) {
        check(request.deviceId.size() < 48);
        RegisterRequest again;
        check(decodeRegisterRequest(encodeRegisterRequest(request), again));
        check(again.gameNumber == request.gameNumber && again.deviceId == request.deviceId);
    }

    const int32_t flag = decodeRegisterReply(in);
    if (flag != 0) check(decodeRegisterReply(encodeRegisterReply(flag)) == flag);
    return 0;
}
