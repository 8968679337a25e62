#pragma once
// Who is logged in on which game-server connection: one session per
// connection, one connection per account. Every request's user id is
// checked against its connection's session. Event-loop thread only.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace server {

class Connection;

struct Session {
    uint32_t userId = 0;
    int32_t roomId = 0;  // the public room entered, 0 for none (set through Sessions::enter)
};

class Sessions {
  public:
    // The session of `c`, or null before its login.
    Session* find(const Connection& c);
    // The open connection logged in as `userId`, if any.
    std::shared_ptr<Connection> connectionOf(uint32_t userId) const;
    // `c` is now logged in as `userId` (replacing whatever it was before).
    // The account's older connection, if any, must have been let go first.
    void bind(Connection& c, uint32_t userId);
    void unbind(const Connection& c);
    size_t size() const { return byConnection_.size(); }
    // Every logged-in user.
    std::vector<uint32_t> users() const;
    // `s` (one of these sessions) is now in `roomId` (0: in none).
    void enter(Session& s, int32_t roomId);
    // Sessions that have entered `roomId`.
    int32_t peopleIn(int32_t roomId) const;

  private:
    struct Entry {
        Session session;
        std::weak_ptr<Connection> connection;
    };
    std::unordered_map<uint64_t, Entry> byConnection_;
    std::unordered_map<uint32_t, uint64_t> byUser_;
    // Kept as sessions come, go and change rooms: every room list asks for
    // them, and counting the sessions each time would cost a login storm
    // time in the square of the people online.
    std::unordered_map<int32_t, int32_t> peopleByRoom_;
};

}  // namespace server
