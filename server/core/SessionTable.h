#pragma once
// Every open framed connection, by id. The table holds the owning reference;
// a connection removes itself when it closes. A sweep once a second closes
// the connections whose login or idle time has run out, so no connection
// needs a timer of its own. Event-loop thread only.
#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace server {

class Connection;

class SessionTable {
  public:
    uint64_t nextId() { return ++lastId_; }
    void add(std::shared_ptr<Connection> c);
    void remove(uint64_t id);
    std::shared_ptr<Connection> find(uint64_t id) const;
    size_t size() const { return open_.size(); }

    void sweep(std::chrono::steady_clock::time_point now);
    void closeAll();

  private:
    std::unordered_map<uint64_t, std::shared_ptr<Connection>> open_;
    uint64_t lastId_ = 0;
};

}  // namespace server
