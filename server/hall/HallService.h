#pragma once
// The hall's requests of a logged-in connection: the room list and room
// entry, the records, nickname changes, the store's prices, the user's
// props, purchases and the video reward. The user id of every request must
// be the session's own; prices, minimums and rewards are the server's
// (HallRules.h), never what the client names. Replies that depend on the
// store wait for it, so a change is committed before the client hears of
// it. Event-loop thread only.
#include <cstdint>
#include <functional>
#include <span>

#include "front/Sessions.h"

namespace server {

class Connection;
class ForbiddenWords;
class StoreThread;
class Store;

class HallService {
  public:
    HallService(StoreThread& store, Sessions& sessions, const ForbiddenWords& words);

    // False for a command that is not the hall's.
    bool handle(Connection& c, Session& s, uint16_t command, std::span<const uint8_t> body);

  private:
    void roomList(Connection& c, Session& s, std::span<const uint8_t> body);
    void enterRoom(Connection& c, Session& s, std::span<const uint8_t> body);
    void records(Connection& c, Session& s, std::span<const uint8_t> body);
    void changeNickname(Connection& c, Session& s, std::span<const uint8_t> body);
    void prices(Connection& c, Session& s, std::span<const uint8_t> body);
    void props(Connection& c, Session& s, std::span<const uint8_t> body);
    void buy(Connection& c, Session& s, std::span<const uint8_t> body);
    void currencyChange(Connection& c, Session& s, std::span<const uint8_t> body);

    // Runs `work` on the store thread, then `done` on the event loop, but
    // only while `c` is open and still logged in as the same user.
    template <typename Result>
    void ask(Connection& c, const Session& s, std::function<Result(Store&)> work,
             std::function<void(Connection&, Session&, Result&)> done);

    StoreThread& store_;
    Sessions& sessions_;
    const ForbiddenWords& words_;
};

}  // namespace server
