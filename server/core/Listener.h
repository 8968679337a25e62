#pragma once
// A listening socket that hands each accepted connection to its service.
// Accept errors (out of descriptors, above all) pause accepting for a moment
// instead of spinning or giving up. Event-loop thread only.
#include <cstdint>
#include <functional>
#include <string>

#include <asio.hpp>

namespace server {

class Listener {
  public:
    using OnAccept = std::function<void(asio::ip::tcp::socket)>;

    Listener(asio::io_context& loop, const char* service, OnAccept onAccept);

    // Binds and listens; port 0 picks a free port (see port()).
    bool open(const asio::ip::address& address, uint16_t port, std::string& error);
    void close();
    uint16_t port() const { return port_; }
    const char* service() const { return service_; }

  private:
    void acceptNext();

    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer retry_;
    const char* service_;
    OnAccept onAccept_;
    uint16_t port_ = 0;
};

}  // namespace server
