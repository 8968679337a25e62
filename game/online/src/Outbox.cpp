#include "online/Outbox.h"

#include "net/SocketThread.h"
#include "protocol/Commands.h"

namespace {
OutboxObserver& observer() {
    static OutboxObserver o;
    return o;
}
}  // namespace

void sendToServer(uint16_t cmd, std::span<const uint8_t> body) {
    if (observer()) observer()(cmd, body);
    SocketThread* socket = SocketThread::getInstance();
    // Until its login is accepted the server takes only the login and the
    // heartbeat on a connection and closes it for anything else. What the
    // game asks meanwhile (a chat message due again while it logs in anew,
    // a list request of a panel's timer) is dropped, as on a lost
    // connection, rather than cost the new one; the askers' own time-outs
    // and the lobby's requests after the login cover it.
    if (cmd != protocol::kCmdLogin && cmd != protocol::kCmdHeartbeat && !socket->isLoggedIn())
        return;
    socket->sendDate(cmd, body.data(), static_cast<int>(body.size()));
}

void setOutboxObserver(OutboxObserver o) {
    observer() = std::move(o);
}
