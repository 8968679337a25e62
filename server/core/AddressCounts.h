#pragma once
// How many connections are open from each peer address, for the per-address
// cap. A connection holds its token while it lives; the count drops when the
// token goes, however the connection ended. The tokens keep the table alive,
// so a connection destroyed late (after the server object) is still safe.
// Event-loop thread only.
#include <cstddef>
#include <map>
#include <memory>

#include <asio.hpp>

namespace server {

class AddressCounts {
  public:
    AddressCounts() : counts_(std::make_shared<std::map<asio::ip::address, size_t>>()) {}

    size_t count(const asio::ip::address& a) const {
        auto it = counts_->find(a);
        return it == counts_->end() ? 0 : it->second;
    }

    // One more connection from `a`, until the returned token is dropped.
    std::shared_ptr<void> hold(const asio::ip::address& a) {
        ++(*counts_)[a];
        return std::make_shared<Hold>(counts_, a);
    }

  private:
    using Map = std::map<asio::ip::address, size_t>;
    struct Hold {
        Hold(std::shared_ptr<Map> c, asio::ip::address at) : counts(std::move(c)), a(at) {}
        ~Hold() {
            auto it = counts->find(a);
            if (it != counts->end() && --it->second == 0) counts->erase(it);
        }
        std::shared_ptr<Map> counts;
        asio::ip::address a;
    };
    std::shared_ptr<std::map<asio::ip::address, size_t>> counts_;
};

}  // namespace server
