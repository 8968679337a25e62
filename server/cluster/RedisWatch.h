#pragma once
// hiredis's async context on an asio event loop: the context's read and
// write hooks become waits on its socket, and the socket's readiness calls
// back into hiredis. hiredis keeps the socket; the watch only waits on it.
#include <asio.hpp>

struct redisAsyncContext;

namespace server {

// False when the context cannot be watched (it must then be freed).
bool watchOnLoop(redisAsyncContext* ac, asio::io_context& loop);

}  // namespace server
