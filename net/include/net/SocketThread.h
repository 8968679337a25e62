#pragma once
// The one object through which the game talks to its game server. It finds
// the game server through the gateway, owns the long-lived QYNClient, runs
// the connection thread (reads frames into a bounded queue, writes the sends
// queued for it) and, on the main thread, hands one received message per
// frame to the attached handler.
//
// Threads: getInstance, sendDate, setDispatch and socketDataDispatch on the
// main thread; getGameSeverIP and openWithIP on a connect thread (they wait
// for the network, never while holding the connection lock). The connection
// lock guards the client pointer and the queue, and is only ever held for
// moments, so the main thread never waits on the network.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/Ref.h"
#include "protocol/MessageHead.h"

class QYNClient;

// Receives every message while attached. `length` is the whole payload's,
// head included, so the body holds length - 4 bytes.
class SocketMessageHandler {
  public:
    virtual ~SocketMessageHandler() = default;
    virtual void onSocketMessage(protocol::message_head* head, const uint8_t* body, int length) = 0;
};

// One received payload: message_head, then the body.
struct net_message {
    std::vector<uint8_t> data;
};

class SocketThread : public engine::Ref {
  public:
    // Messages waiting for the main thread beyond these stop the reading
    // (the peer is slowed down by the socket) until the dispatch catches up.
    static constexpr size_t kMaxQueuedMessages = 256;
    static constexpr size_t kMaxQueuedBytes = 4u << 20;

    // The process-wide instance; its dispatch runs on the engine's per-frame
    // scheduler.
    static SocketThread* getInstance();

    SocketThread();
    ~SocketThread() override;
    // Stops the connection thread and closes the connection; later opens
    // start them again.
    void shutdown();

    // Asks the gateway (gateway_host, gateway_port) for the game server of
    // gameId and opens it; 0 when anything fails (no gateway address, no
    // connection, no reply, or a reply of the wrong length, command,
    // address 0 or port 0).
    int getGameSeverIP(int gameId);
    // Asks the same gateway which game server holds the friend table `code`
    // (0x1012) and moves the connection there: the new connection replaces
    // the current one only once it is open, and the old one stays open (not
    // read any more) until dropPreviousConnection, so that the server left
    // sees the user go only after the login on the new one has taken the
    // session over. 1 when moved; 0 when anything fails as above, or no
    // server holds the table, and then the current connection stays as it was.
    int getFriendTableSeverIP(int gameId, const std::string& code);
    // Closes the connection a move left open, if any.
    void dropPreviousConnection();
    // Replaces the client by a new one connected to ip:port (connecting
    // without the lock held) and makes sure the connection thread runs.
    bool openWithIP(const char* ip, int port);
    bool openWithIP();

    // Queues one message (head + body) for the connection thread; nothing
    // happens without a connected client. Never waits on the network.
    void sendDate(unsigned int cmd, const void* body, int len);
    void setDispatch(SocketMessageHandler* handler) { dispatch_ = handler; }
    SocketMessageHandler* getDispatch() const { return dispatch_; }
    // At most one queued message to the handler (freed either way).
    void socketDataDispatch(float dt);

    bool isConnected() const;
    // After login the peer may send frames up to 1 MiB; before, 64 KiB.
    void setLoggedIn(bool loggedIn);
    // Whether the login on the current connection was accepted (a new
    // connection starts without).
    bool isLoggedIn() const;
    size_t queuedMessages() const;
    std::string gameServerAddress() const;
    int gameServerPort() const;

  private:
    static void HandleThread(SocketThread* self);
    void ThreadRun();
    void wake();
    bool queueHasRoom() const;
    // One request to the gateway; the reply's payload, empty when none came.
    std::vector<uint8_t> askGateway(uint16_t command, std::span<const uint8_t> body);
    // Installs an open client for ip:port and makes sure the thread runs;
    // the replaced one is kept as the previous connection or closed.
    void install(std::shared_ptr<QYNClient> fresh, const char* ip, int port, bool keepOld);

    SocketMessageHandler* dispatch_ = nullptr;  // main thread only

    mutable std::mutex lock_;  // guards everything below but the flag and the fd
    std::string ip_;
    int port_ = 0;
    std::shared_ptr<QYNClient> client_;
    std::shared_ptr<QYNClient> previous_;  // left open by a move, never read
    std::deque<net_message> queue_;
    size_t queuedBytes_ = 0;
    size_t loggedInCap_ = 64u << 10;
    bool loggedIn_ = false;
    std::thread thread_;

    std::atomic<bool> receiving_{false};
    int wakeFd_ = -1;  // an eventfd: a send or a new client wakes the thread
};
