/*
 * Keeps the connection to the game server and carries messages between it and the game. A receive
 * thread, started with the first connection, sends what is queued in the client and puts received
 * payloads into a queue; the scheduler's update takes them out and passes them to the dispatcher.
 * The current client, the queue and the login state are shared under lock_, and an eventfd wakes
 * the thread when any of them gives it something to do. Server addresses come from a gateway,
 * asked over a short-lived connection of its own.
 */
#include "net/SocketThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <cstdlib>

#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "net/NetConfig.h"
#include "net/QYNClient.h"
#include "net/SWL_Gethostbyname.h"
#include "net/SWL_Public.h"
#include "protocol/Defaults.h"
#include "protocol/Frame.h"
#include "protocol/Gateway.h"

namespace {
// The longest pause of the receive thread when neither the socket nor a wake-up stirs it.
constexpr int kIdleWaitMs = 10;
}

SocketThread* SocketThread::getInstance() {
    // Kept for the whole process (the scheduler holds it); its thread is
    // stopped at exit, before the statics it uses go.
    static SocketThread* instance = [] {
        auto* s = new SocketThread();
        s->retain();
        // The update runs for the whole life of the instance and finds an empty queue until a
        // connection delivers something.
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(
            s, 0, false, [s](float dt) { s->socketDataDispatch(dt); });
        std::atexit([] { getInstance()->shutdown(); });
        return s;
    }();
    return instance;
}

SocketThread::SocketThread() {
    SWL_Init();
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

SocketThread::~SocketThread() {
    shutdown();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

// Stops the receive thread and lets both connections go. A second call, as from the destructor,
// finds nothing left to stop.
void SocketThread::shutdown() {
    // Cleared before the wake-up, so the thread, once roused from poll, finds the flag already
    // down.
    receiving_.store(false);
    wake();
    std::thread thread;
    std::shared_ptr<QYNClient> client;
    std::shared_ptr<QYNClient> previous;
    {
        std::lock_guard lock(lock_);
        thread = std::move(thread_);
        client = std::move(client_);
        previous = std::move(previous_);
    }
    // Joined without lock_, because ThreadRun takes that lock in each pass and could otherwise
    // never reach its end.
    if (thread.joinable()) thread.join();
}

// Wake-ups add up in the eventfd's counter, and one read clears them all. A failed write can be
// ignored: a counter too full to add to is already readable.
void SocketThread::wake() {
    if (wakeFd_ < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

// Sends one request to the gateway and returns the reply's payload, or an empty vector if the
// lookup or the exchange fails. It blocks for the name lookup and uses a client of its own, so the
// game connection is not touched.
std::vector<uint8_t> SocketThread::askGateway(uint16_t command, std::span<const uint8_t> body) {
    const net::NetConfig config = net::netConfig();
    const uint32_t gateway = SWL_Gethostbyname4(config.gatewayHost.c_str(), config);
    if (gateway == 0) return {};
    std::vector<uint8_t> reply;
    QYNClient client(SWL_DottedText(gateway).c_str(), config.gatewayPort, config);
    const std::vector<uint8_t> request = protocol::makePayload(command, body);
    if (!client.SendAndRecv(request.data(), static_cast<int>(request.size()), reply)) return {};
    return reply;
}

namespace {
std::string dotted(const protocol::GatewayReply& r) {
    char ip[16];
    std::snprintf(ip, sizeof ip, "%u.%u.%u.%u", r.address[0], r.address[1], r.address[2],
                  r.address[3]);
    return ip;
}
}  // namespace

// Asks the gateway for the game's server and connects to it, returning 1 once connected and 0
// otherwise.
int SocketThread::getGameSeverIP(int gameId) {
    protocol::ByteWriter body;
    protocol::encode(body, protocol::GatewayRequest{tavrin::common::getAppPkgName(), gameId});
    const std::vector<uint8_t> reply = askGateway(protocol::kCmdGateway, body.data());
    if (reply.empty()) return 0;
    protocol::message_head head;
    protocol::GatewayReply answer;
    if (!protocol::decodeGatewayReplyPayload(reply, head, answer)) {
        engine::logError("gateway: a reply of the wrong shape was ignored");
        return 0;
    }
    return openWithIP(dotted(answer).c_str(), answer.port) ? 1 : 0;
}

// Finds the server that holds the table with this code and moves there. Unlike getGameSeverIP it
// replaces the current connection only after the new one is open, and keeps the old one in
// previous_ until dropPreviousConnection.
int SocketThread::getFriendTableSeverIP(int gameId, const std::string& code) {
    protocol::ByteWriter body;
    protocol::encode(body, protocol::GatewayTableRequest{tavrin::common::getAppPkgName(), gameId,
                                                         code});
    const std::vector<uint8_t> reply = askGateway(protocol::kCmdGatewayTable, body.data());
    if (reply.empty()) {
        engine::logError("gateway: no answer where friend table " + code + " is");
        return 0;
    }
    protocol::message_head head;
    protocol::GatewayReply answer;
    bool found = false;
    if (!protocol::decodeGatewayTableReplyPayload(reply, head, answer, found)) {
        engine::logError("gateway: a reply of the wrong shape was ignored");
        return 0;
    }
    // A well-formed answer that no server has the table, so it is logged as information and not as
    // an error.
    if (!found) {
        engine::logInfo("gateway: no game server holds friend table " + code);
        return 0;
    }
    // The current connection stays until the new one is open.
    const std::string ip = dotted(answer);
    auto fresh = std::make_shared<QYNClient>(ip.c_str(), answer.port);
    if (!fresh->Connected()) {
        engine::logError("friend table " + code + ": its server " + ip + " cannot be reached");
        return 0;
    }
    install(std::move(fresh), ip.c_str(), answer.port, true);
    return 1;
}

// The new client takes the old one's place even if it failed to connect; the address is then still
// noted for openWithIP without arguments to try again.
bool SocketThread::openWithIP(const char* ip, int port) {
    if (!ip || port <= 0 || port > 65535) return false;
    // Connecting takes up to the connect time-out: never under the lock.
    auto fresh = std::make_shared<QYNClient>(ip, static_cast<unsigned short>(port));
    install(fresh, ip, port, false);
    return fresh->Connected();
}

// Makes fresh the current client and notes its address. With keepOld the client it replaces moves
// to previous_, and whatever stood there is let go; without it both are let go.
void SocketThread::install(std::shared_ptr<QYNClient> fresh, const char* ip, int port,
                           bool keepOld) {
    // Both go (closed) outside the lock.
    std::shared_ptr<QYNClient> old;
    std::shared_ptr<QYNClient> earlier;
    {
        std::lock_guard lock(lock_);
        ip_ = ip;
        port_ = port;
        old = std::exchange(client_, std::move(fresh));
        earlier = std::exchange(previous_, nullptr);
        if (keepOld) previous_ = std::exchange(old, nullptr);
        loggedInCap_ = protocol::kMaxPayloadBeforeLogin;  // a new connection logs in anew
        loggedIn_ = false;
        // True for the first connection and again after shutdown has moved the thread out.
        if (!thread_.joinable()) {
            // Set before the thread starts, since ThreadRun tests it first and would otherwise end
            // at once.
            receiving_.store(true);
            thread_ = std::thread(&SocketThread::HandleThread, this);
        }
    }
    wake();
}

void SocketThread::dropPreviousConnection() {
    std::shared_ptr<QYNClient> previous;
    {
        std::lock_guard lock(lock_);
        // Moved to a local so that the client is destroyed after the lock is released, not while
        // others wait for it.
        previous = std::move(previous_);
    }
}

// Connects again to the address last installed, or returns false if there has been none. The
// address is copied under the lock, since another thread's install may change it meanwhile.
bool SocketThread::openWithIP() {
    std::string ip;
    int port;
    {
        std::lock_guard lock(lock_);
        ip = ip_;
        port = port_;
    }
    return !ip.empty() && openWithIP(ip.c_str(), port);
}

// Only queues the message; the receive thread does the writing after the wake-up. Without a client
// the message is dropped, and cmd is cut to its low 16 bits.
void SocketThread::sendDate(unsigned int cmd, const void* body, int len) {
    if (len < 0 || (len > 0 && !body)) return;
    const std::vector<uint8_t> payload = protocol::makePayload(
        static_cast<uint16_t>(cmd),
        std::span<const uint8_t>(static_cast<const uint8_t*>(body), static_cast<size_t>(len)));
    {
        std::lock_guard lock(lock_);
        if (!client_) return;
        client_->QueueSend(payload);
    }
    wake();
}

// Delivers at most one message per call, so a burst is spread over several updates.
void SocketThread::socketDataDispatch(float) {
    net_message message;
    {
        std::lock_guard lock(lock_);
        if (queue_.empty()) return;
        message = std::move(queue_.front());
        queue_.pop_front();
        // Counted from the moved-out message, because the queue's own entry is empty after the
        // move.
        queuedBytes_ -= message.data.size();
    }
    wake();  // room again for a reader that was held back
    // The handler below runs without lock_, so it can call methods such as sendDate or isConnected
    // that take it.
    if (!dispatch_) return;
    protocol::ByteReader r(message.data);
    protocol::message_head head;
    if (!protocol::decode(r, head)) return;
    dispatch_->onSocketMessage(&head, message.data.data() + protocol::kHeadBytes,
                               static_cast<int>(message.data.size()));
}

bool SocketThread::isConnected() const {
    std::lock_guard lock(lock_);
    return client_ && client_->Connected();
}

void SocketThread::setLoggedIn(bool loggedIn) {
    std::lock_guard lock(lock_);
    // Read by the connection thread's next receive; set before that begins.
    loggedInCap_ = loggedIn ? protocol::kMaxPayload : protocol::kMaxPayloadBeforeLogin;
    loggedIn_ = loggedIn;
}

bool SocketThread::isLoggedIn() const {
    std::lock_guard lock(lock_);
    return loggedIn_;
}

size_t SocketThread::queuedMessages() const {
    std::lock_guard lock(lock_);
    return queue_.size();
}

std::string SocketThread::gameServerAddress() const {
    std::lock_guard lock(lock_);
    return ip_;
}

int SocketThread::gameServerPort() const {
    std::lock_guard lock(lock_);
    return port_;
}

// The caller must hold lock_. The limits are tested before a payload is added, so the last one let
// in may carry queuedBytes_ past its limit.
bool SocketThread::queueHasRoom() const {
    return queue_.size() < kMaxQueuedMessages && queuedBytes_ < kMaxQueuedBytes;
}

void SocketThread::HandleThread(SocketThread* self) {
    self->ThreadRun();
}

// Each pass takes over the current client and limits, sends, waits in poll, then receives while
// the queue has room. The lock is held only for the short copies, never during socket work.
void SocketThread::ThreadRun() {
    std::shared_ptr<QYNClient> client;
    while (receiving_.load()) {
        bool room;
        size_t cap;
        {
            std::lock_guard lock(lock_);
            // The thread's own reference keeps a client alive for the rest of a pass even if
            // install replaces it; the next pass then lets it go.
            if (client != client_) client = client_;
            room = queueHasRoom();
            cap = loggedInCap_;
        }
        const bool live = client && client->Connected();
        if (live) client->SetPayloadCap(cap);
        // Also for a client that just lost its connection: this closes its socket.
        if (client) client->FlushSends();
        // poll skips an entry whose descriptor is -1, so without a live connection the thread
        // still waits for a wake-up or the idle limit.
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {-1, 0, 0}};
        if (live && client->Connected()) {
            fds[1].fd = client->Descriptor();
            // With a full queue the socket is not read, so data stays in the system's buffers and
            // TCP slows the sender down. POLLOUT is asked for only with sends pending; a socket is
            // writable most of the time and would make poll return at once.
            fds[1].events =
                static_cast<short>((room ? POLLIN : 0) | (client->HasPendingSends() ? POLLOUT : 0));
        }
        ::poll(fds, 2, kIdleWaitMs);
        if (fds[0].revents & POLLIN) {
            // Reading resets the counter; left unread, it would end each later poll immediately.
            uint64_t count;
            [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
        }
        if (!live || !client->Connected()) continue;
        if (fds[1].revents & POLLOUT) client->FlushSends();
        // Also without news from the socket: a stalled frame is noticed here.
        std::vector<uint8_t> payload;
        while (room && client->RecvAllData(payload, 0) > 0) {
            std::lock_guard lock(lock_);
            // Added before the move, which leaves payload empty.
            queuedBytes_ += payload.size();
            queue_.push_back({std::move(payload)});
            // Tested again for each payload, so one busy connection cannot fill the queue beyond
            // its limits within a single pass.
            room = queueHasRoom();
        }
    }
}
