#include "gateway/GatewayService.h"

#include "core/Log.h"
#include "protocol/Gateway.h"
#include "protocol/MessageHead.h"

namespace server {

void GatewayService::onPayload(Connection& c, std::span<const uint8_t> payload) {
    protocol::message_head head;
    protocol::GatewayRequest request;
    if (!protocol::decodeGatewayRequestPayload(payload, head, request)) {
        logLine("gateway #%llu refused a malformed request (command 0x%04X, %zu bytes)",
                static_cast<unsigned long long>(c.id()), head.command, payload.size());
        c.close(CloseReason::Refused);
        return;
    }
    protocol::GatewayReply reply;
    std::copy(address_.begin(), address_.end(), reply.address);
    reply.port = port_;
    protocol::ByteWriter w;
    protocol::encode(w, protocol::message_head{1, 1, protocol::kCmdGateway});
    protocol::encode(w, reply);
    c.send(w.data());
    c.finishAfterSend();
}

}  // namespace server
