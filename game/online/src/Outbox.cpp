#include "online/Outbox.h"

#include "net/SocketThread.h"

namespace {
OutboxObserver& observer() {
    static OutboxObserver o;
    return o;
}
}  // namespace

void sendToServer(uint16_t cmd, std::span<const uint8_t> body) {
    if (observer()) observer()(cmd, body);
    SocketThread::getInstance()->sendDate(cmd, body.data(), static_cast<int>(body.size()));
}

void setOutboxObserver(OutboxObserver o) {
    observer() = std::move(o);
}
