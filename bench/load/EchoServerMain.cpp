// The load harness's yardstick, as a process of its own so that /proc
// measures it alone: read whatever arrives, write it back, nothing else
// (the echo server of bench/server). Listens on a free loopback port,
// writes the port on standard output and serves until it is killed.
#include <array>
#include <cstdio>
#include <functional>
#include <memory>

#include <asio.hpp>

namespace {

using asio::ip::tcp;

struct Session : std::enable_shared_from_this<Session> {
    explicit Session(tcp::socket s) : socket(std::move(s)) {
        asio::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
    }
    void read() {
        socket.async_read_some(asio::buffer(buffer),
                               [self = shared_from_this()](asio::error_code ec, size_t n) {
                                   if (!ec) self->write(n);
                               });
    }
    void write(size_t n) {
        asio::async_write(socket, asio::buffer(buffer, n),
                          [self = shared_from_this()](asio::error_code ec, size_t) {
                              if (!ec) self->read();
                          });
    }
    tcp::socket socket;
    std::array<uint8_t, 1024> buffer;
};

}  // namespace

int main() {
    asio::io_context loop;
    tcp::acceptor acceptor(loop, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    std::function<void()> accept = [&] {
        acceptor.async_accept([&](asio::error_code ec, tcp::socket s) {
            if (!ec) std::make_shared<Session>(std::move(s))->read();
            accept();
        });
    };
    accept();
    std::printf("%u\n", static_cast<unsigned>(acceptor.local_endpoint().port()));
    std::fflush(stdout);
    loop.run();
    return 0;
}
