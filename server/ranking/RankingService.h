#pragma once
// The ranking service: command 1 registers a device and answers its game
// flag (non-zero, the same for the same game number and device every time,
// kept in the store). The flag comes from the store thread; the answer is
// sent when it is back on the event loop, and the connection then closes.
// A request of another shape or command closes the connection unanswered;
// an empty device identifier, or the all-zero one that every device without
// an identifier shares, is answered with flag 0 and nothing is stored.
#include "core/Connection.h"

namespace server {

class StoreThread;

class RankingService final : public ConnectionHandler {
  public:
    explicit RankingService(StoreThread& store) : store_(store) {}

    void onPayload(Connection& c, std::span<const uint8_t> payload) override;

  private:
    StoreThread& store_;
};

}  // namespace server
