// The gateway exchanges on arbitrary bytes: a whole payload as the gateway
// reads a request (0x1010, and 0x1012 for a friend table's server) and as the
// game reads a reply. Checks: what decodes has the head's command, a usable
// address and port (reply; 0x1012 may also say "none") or a game id of 0 or
// more and a printable code (request), and encodes back to a payload that
// decodes to the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "protocol/Gateway.h"

namespace {

using namespace protocol;

template <class T>
std::vector<uint8_t> payloadOf(const T& m, uint16_t command = kCmdGateway) {
    ByteWriter w;
    encode(w, message_head{1, 1, command});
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

    GatewayTableRequest table;
    if (decodeGatewayTableRequestPayload(in, head, table)) {
        check(head.command == kCmdGatewayTable &&
              size == kHeadBytes + GatewayTableRequest::kBytes);
        check(table.gameId >= 0 && !table.code.empty() &&
              table.code.size() < GatewayTableRequest::kCodeField);
        for (char ch : table.code) check(ch > ' ' && ch < 0x7F);
        GatewayTableRequest again;
        check(decodeGatewayTableRequestPayload(payloadOf(table, kCmdGatewayTable), head, again) &&
              again == table);
    }

    GatewayReply holder;
    bool found = false;
    if (decodeGatewayTableReplyPayload(in, head, holder, found)) {
        check(head.command == kCmdGatewayTable && size >= kHeadBytes + kGatewayReplyBytes);
        GatewayReply again;
        bool foundAgain = false;
        check(decodeGatewayTableReplyPayload(payloadOf(found ? holder : GatewayReply{},
                                                       kCmdGatewayTable),
                                             head, again, foundAgain) &&
              foundAgain == found && (!found || again == holder));
    }
    return 0;
}
