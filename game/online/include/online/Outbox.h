#pragma once
// Every request of the online logic leaves through here: one message (head
// and body) to the connection. Tests may watch what goes out.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "protocol/Body.h"

void sendToServer(uint16_t cmd, std::span<const uint8_t> body);

// One body of the catalogue, encoded.
template <class T>
void sendBody(uint16_t cmd, const T& body) {
    const std::vector<uint8_t> bytes = protocol::encodeBody(body);
    sendToServer(cmd, bytes);
}

// Sees each message before it is handed to the connection; null: none.
using OutboxObserver = std::function<void(uint16_t cmd, std::span<const uint8_t> body)>;
void setOutboxObserver(OutboxObserver observer);
