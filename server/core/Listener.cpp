/*
 * Keeps a chain of accepts going: open() starts it, each accepted socket goes to the service
 * before the next accept is armed, and close() ends it by cancelling both the accept and the retry
 * timer.
 */
#include "core/Listener.h"

#include "core/Log.h"

namespace server {

Listener::Listener(asio::io_context& loop, const char* service, OnAccept onAccept)
    : acceptor_(loop), retry_(loop), service_(service), onAccept_(std::move(onAccept)) {}

bool Listener::open(const asio::ip::address& address, uint16_t port, std::string& error) {
    asio::ip::tcp::endpoint at(address, port);
    asio::error_code ec;
    acceptor_.open(at.protocol(), ec);
    if (!ec) acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor_.bind(at, ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = std::string(service_) + ": cannot listen on " + address.to_string() + ":" +
                std::to_string(port) + ": " + ec.message();
        // `ec` can be reused as its message is already in `error`; closing lets a later open()
        // start afresh.
        acceptor_.close(ec);
        return false;
    }
    // Read back from the socket, since a requested port of 0 is not the one bound.
    port_ = acceptor_.local_endpoint(ec).port();
    logLine("%s listening on %s:%u", service_, address.to_string().c_str(), port_);
    acceptNext();
    return true;
}

void Listener::close() {
    asio::error_code ignored;
    retry_.cancel();
    acceptor_.close(ignored);
}

void Listener::acceptNext() {
    acceptor_.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        // An accept that succeeded just before close() arrives here with `ec` clear, so the open
        // check is needed too.
        if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
        if (ec) {
            logLine("%s accept failed: %s", service_, ec.message().c_str());
            // Holds a lasting error to about ten tries a second.
            retry_.expires_after(std::chrono::milliseconds(100));
            retry_.async_wait([this](const asio::error_code& e) {
                if (!e && acceptor_.is_open()) acceptNext();
            });
            return;
        }
        onAccept_(std::move(socket));
        acceptNext();
    });
}

}  // namespace server
