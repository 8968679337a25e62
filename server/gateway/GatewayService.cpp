/*
 * Serves the gateway's two requests: which game server to use, and which one holds a friend table.
 * onPayload() tries the first layout, then passes the table command to answerTable(), whose answer
 * may come later through a callback. Both end in reply(), which also finishes the connection, or
 * in a close without an answer.
 */
#include "gateway/GatewayService.h"

#include <memory>

#include "core/Log.h"
#include "protocol/Gateway.h"
#include "protocol/MessageHead.h"

namespace server {
namespace {

void reply(Connection& c, uint16_t command, const GatewayService::ServerAddress& to) {
    protocol::GatewayReply body;
    std::copy(to.address.begin(), to.address.end(), body.address);
    body.port = to.port;
    protocol::ByteWriter w;
    protocol::encode(w, protocol::message_head{1, 1, command});
    protocol::encode(w, body);
    c.send(w.data());
    c.finishAfterSend();
}

void refuse(Connection& c, const protocol::message_head& head, size_t bytes) {
    logLine("gateway #%llu refused a malformed request (command 0x%04X, %zu bytes)",
            static_cast<unsigned long long>(c.id()), head.command, bytes);
    c.close(CloseReason::Refused);
}

}  // namespace

void GatewayService::onPayload(Connection& c, std::span<const uint8_t> payload) {
    protocol::message_head head;
    protocol::GatewayRequest request;
    // The check further down reads head.command after this has failed, so it relies on the decoder
    // filling in the head even when it returns false.
    if (protocol::decodeGatewayRequestPayload(payload, head, request)) {
        // Once choice_ is set, its empty answer is final: self() is not used as a fallback.
        const std::optional<ServerAddress> to = choice_ ? choice_() : self();
        if (!to) {
            logLine("gateway #%llu: no live game server to hand out",
                    static_cast<unsigned long long>(c.id()));
            c.close(CloseReason::Refused);
            return;
        }
        reply(c, protocol::kCmdGateway, *to);
        return;
    }
    if (head.command == protocol::kCmdGatewayTable) {
        answerTable(c, payload);
        return;
    }
    refuse(c, head, payload.size());
}

void GatewayService::answerTable(Connection& c, std::span<const uint8_t> payload) {
    protocol::message_head head;
    protocol::GatewayTableRequest request;
    if (!protocol::decodeGatewayTableRequestPayload(payload, head, request)) {
        refuse(c, head, payload.size());
        return;
    }
    if (!tableServer_) {
        reply(c, protocol::kCmdGatewayTable, ServerAddress{});
        return;
    }
    // The connection may close (its idle time-out) before a late answer.
    std::weak_ptr<Connection> weak = c.shared_from_this();
    // The callback may run inside this call or long after it, so it captures only the weak pointer
    // and nothing of `payload` or `request`.
    tableServer_(request.code, [weak](std::optional<ServerAddress> holder) {
        auto conn = weak.lock();
        if (!conn || !conn->open()) return;
        reply(*conn, protocol::kCmdGatewayTable, holder.value_or(ServerAddress{}));
    });
}

}  // namespace server
