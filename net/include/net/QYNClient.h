#pragma once
// The client end of one TCP connection to a server that speaks the frame
// format of protocol/Frame.h. It resolves the server's address once,
// connects, and moves whole frames; it knows nothing of what a payload means.
//
// Threads: QueueSend may be called from any thread. Everything else belongs
// to one thread at a time (the thread that made the client, or the
// connection thread it is handed to). No call holds a lock while it waits on
// the network.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "net/NetConfig.h"
#include "net/SWL_TCP_Handle.h"
#include "protocol/Frame.h"

class QYNClient {
  public:
    // Copies the host and connects at once (config.connectTimeoutMs).
    QYNClient(const char* host, unsigned short port,
              const net::NetConfig& config = net::netConfig());
    ~QYNClient() = default;
    QYNClient(const QYNClient&) = delete;
    QYNClient& operator=(const QYNClient&) = delete;

    // The dotted address connects use: the host when it is one, else the
    // resolver's first IPv4 address, else the fallback address. Worked out
    // once per client.
    const std::string& GetServerIp();
    // Connects unless connected already; true when connected.
    bool Connect();
    bool Connected() const { return connected_.load(std::memory_order_acquire); }

    // The largest payload accepted from the peer; a longer length prefix
    // drops the connection before anything is allocated for it.
    void SetPayloadCap(size_t cap);

    // Frames and sends one payload, waiting at most 3 s for the length and
    // max(5 s, len / 5 ms) for the payload. 1 sent; 0 not connected or failed
    // (a failure disconnects).
    int SendAllData(const uint8_t* payload, int len);

    // One payload out of the stream: N > 0 with the payload in `out`; 0 when
    // no whole frame is there yet (waiting up to timeoutMs of silence; a
    // frame in progress is kept for the next call); -1 when not connected or
    // the connection is lost (peer closed, error, length above the cap, or a
    // frame that stalls for config.stallTimeoutMs). Payloads of 0 to 3 bytes
    // are dropped.
    int RecvAllData(std::vector<uint8_t>& out, int timeoutMs);

    // One request and its reply: 1 when a reply payload arrived.
    int SendAndRecv(const uint8_t* data, int len, std::vector<uint8_t>& out);

    // Non-blocking sending for a connection thread. QueueSend frames a payload
    // and queues it (any thread; past 4 MiB waiting the connection counts as
    // lost). FlushSends writes what the socket takes now: false when the
    // connection is lost (also when the queue made no progress for
    // config.stallTimeoutMs).
    void QueueSend(std::span<const uint8_t> payload);
    bool FlushSends();
    bool HasPendingSends();
    int Descriptor() const { return handle_ ? handle_->Descriptor() : -1; }
    // True while part of a frame has arrived.
    bool MidFrame() const { return reader_.midFrame() || inboxPos_ < inbox_.size(); }

  private:
    void Disconnect(const char* why);
    // Takes one payload from bytes already received: 1, 0 none, -1 too long.
    int TakeFromInbox(std::vector<uint8_t>& out);

    net::NetConfig config_;
    std::string host_;
    uint16_t port_;
    TcpHandlePtr handle_;
    std::atomic<bool> connected_{false};
    bool addressResolved_ = false;
    std::string address_;

    protocol::FrameReader reader_;
    std::vector<uint8_t> inbox_;  // received, not yet given to the reader
    size_t inboxPos_ = 0;
    uint32_t lastProgress_ = 0;

    std::mutex outboxMutex_;  // guards outbox_ and outboxBytes_ only
    std::deque<std::vector<uint8_t>> outbox_;
    size_t outboxBytes_ = 0;
    // Owned by the sending thread: frames taken from the outbox.
    std::deque<std::vector<uint8_t>> writing_;
    size_t writtenOfFront_ = 0;
    uint32_t lastSendProgress_ = 0;
};
