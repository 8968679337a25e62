/*
 * Answers a device registration with a flag and then finishes the connection. onPayload decodes
 * the request, answers an unusable device identifier at once, and otherwise passes the
 * registration to the store thread, whose result comes back to send the reply.
 */
#include "ranking/RankingService.h"

#include "core/Log.h"
#include "protocol/Ranking.h"
#include "store/StoreThread.h"

namespace server {
namespace {

bool sharedOrEmpty(const std::string& deviceId) {
    return deviceId.empty() || deviceId == "00000000-0000-0000-0000-000000000000";
}

void reply(Connection& c, int32_t flag) {
    c.send(protocol::encodeRegisterReply(flag));
    c.finishAfterSend();
}

}  // namespace

void RankingService::onPayload(Connection& c, std::span<const uint8_t> payload) {
    protocol::RegisterRequest request;
    if (!protocol::decodeRegisterRequest(payload, request)) {
        logLine("ranking #%llu refused a malformed request (%zu bytes)",
                static_cast<unsigned long long>(c.id()), payload.size());
        c.close(CloseReason::Refused);
        return;
    }
    if (sharedOrEmpty(request.deviceId)) {
        reply(c, 0);
        return;
    }
    // The connection may go away while the store works, so it is held weakly and checked before
    // the reply. The id is copied so that the result can be logged even then.
    std::weak_ptr<Connection> peer = c.shared_from_this();
    uint64_t id = c.id();
    store_.call<int32_t>(
        [request = std::move(request)](Store& s) {
            return s.registerDevice(request.gameNumber, request.deviceId);
        },
        [peer, id](int32_t flag) {
            logLine("ranking #%llu registered flag %d", static_cast<unsigned long long>(id), flag);
            if (auto c = peer.lock(); c && c->open()) reply(*c, flag);
        });
}

}  // namespace server
