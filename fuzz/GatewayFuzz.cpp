// The gateway exchange on arbitrary bytes: a whole payload as the gateway
// reads a request and as the game reads a reply. Checks: what decodes has
// the head's command, a usable address and port (reply) or a game id of 0 or
// more (request), and encodes back to a payload that decodes to the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "protocol/Gateway.h"

namespace {

using namespace protocol;

void check(bool ok) {
    if (!ok) std::abort();
}

template <class T>
std::vector<uint8_t> payloadOf(const T& m) {
    ByteWriter w;
    encode(w, message_head{1, 1, kCmdGateway});
    encode(w, m);
    return w.take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> in(data, size);

    message_head head;
    GatewayRequest request;
    if (decodeGatewayRequestPayload(in, head, request)) {
        check(head.command == kCmdGateway && size == kHeadBytes + kGatewayRequestBytes);
        check(request.gameId >= 0 && request.packageName.size() < 64);
        GatewayRequest again;
        check(decodeGatewayRequestPayload(payloadOf(request), head, again) && again == request);
    }

    GatewayReply reply;
    if (decodeGatewayReplyPayload(in, head, reply)) {
        check(head.command == kCmdGateway && size >= kHeadBytes + kGatewayReplyBytes);
        check(reply.port != 0 && (reply.address[0] | reply.address[1] | reply.address[2] |
                                  reply.address[3]) != 0);
        GatewayReply again;
        check(decodeGatewayReplyPayload(payloadOf(reply), head, again) && again == reply);
    }
    return 0;
}
