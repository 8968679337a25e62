#include "cluster/RedisWatch.h"

#include <hiredis/async.h>

#include <memory>

namespace server {
namespace {

// Lives while a wait is pending or the context holds it; a handler that
// fires after the context's end finds `context` null and does nothing.
struct Watch : std::enable_shared_from_this<Watch> {
    Watch(asio::io_context& loop, int fd) : socket(loop, fd) {}

    asio::posix::stream_descriptor socket;
    redisAsyncContext* context = nullptr;
    bool reading = false;
    bool writing = false;
    bool readWaiting = false;
    bool writeWaiting = false;
    std::shared_ptr<Watch> self;  // the context's hold, dropped at cleanup

    void waitRead() {
        if (readWaiting || !context) return;
        readWaiting = true;
        socket.async_wait(asio::posix::stream_descriptor::wait_read,
                          [w = shared_from_this()](const asio::error_code& ec) {
                              w->readWaiting = false;
                              if (ec || !w->context || !w->reading) return;
                              redisAsyncHandleRead(w->context);
                              if (w->context && w->reading) w->waitRead();
                          });
    }
    void waitWrite() {
        if (writeWaiting || !context) return;
        writeWaiting = true;
        socket.async_wait(asio::posix::stream_descriptor::wait_write,
                          [w = shared_from_this()](const asio::error_code& ec) {
                              w->writeWaiting = false;
                              if (ec || !w->context || !w->writing) return;
                              redisAsyncHandleWrite(w->context);
                              if (w->context && w->writing) w->waitWrite();
                          });
    }
};

Watch* of(void* privdata) { return static_cast<Watch*>(privdata); }

void addRead(void* p) {
    of(p)->reading = true;
    of(p)->waitRead();
}
void delRead(void* p) { of(p)->reading = false; }
void addWrite(void* p) {
    of(p)->writing = true;
    of(p)->waitWrite();
}
void delWrite(void* p) { of(p)->writing = false; }
void cleanup(void* p) {
    Watch* w = of(p);
    w->context = nullptr;
    w->reading = w->writing = false;
    // hiredis closes the socket itself; the pending waits end as aborted.
    asio::error_code ignored;
    w->socket.cancel(ignored);
    w->socket.release();
    w->self.reset();  // `w` may be gone from here on
}

}  // namespace

bool watchOnLoop(redisAsyncContext* ac, asio::io_context& loop) {
    if (ac->ev.data != nullptr) return false;
    auto w = std::make_shared<Watch>(loop, ac->c.fd);
    w->context = ac;
    w->self = w;
    ac->ev.data = w.get();
    ac->ev.addRead = addRead;
    ac->ev.delRead = delRead;
    ac->ev.addWrite = addWrite;
    ac->ev.delWrite = delWrite;
    ac->ev.cleanup = cleanup;
    return true;
}

}  // namespace server
