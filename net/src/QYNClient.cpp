/*
 * Moves length-prefixed frames over one TCP socket, either blocking (SendAllData, RecvAllData) or
 * through a queue that QueueSend fills and FlushSends drains. Received bytes go from the socket
 * into inbox_ and from there through reader_, which keeps a partial frame between calls. Outgoing
 * frames wait in outbox_ under the mutex until the sending thread moves them to writing_, which it
 * uses without a lock. A failed transfer ends in Disconnect, and Connect then starts again with
 * empty buffers.
 */
#include "net/QYNClient.h"

#include <algorithm>

#include "engine/Log.h"
#include "net/QynClientLib.h"
#include "net/SWL_Gethostbyname.h"
#include "net/SWL_Public.h"
#include "protocol/Defaults.h"

using QYN_CLIENT_LIB::GetTickCount;

namespace {
constexpr size_t kReadChunk = 16u << 10;
constexpr size_t kMaxPendingSendBytes = 4u << 20;
constexpr int kLengthSendTimeoutMs = 3000;
constexpr int kMinPayloadSendTimeoutMs = 5000;
}  // namespace

// A null host becomes an empty string. The outcome of the connect is not reported here, so callers
// ask Connected().
QYNClient::QYNClient(const char* host, unsigned short port, const net::NetConfig& config)
    : config_(config),
      host_(host ? host : ""),
      port_(port),
      reader_(config.frameWord, protocol::kMaxPayloadBeforeLogin) {
    Connect();
}

// The result is kept even when it is the fallback, so a failed lookup is not tried again by later
// connects of this client.
const std::string& QYNClient::GetServerIp() {
    if (addressResolved_) return address_;
    uint32_t address = 0;
    if (SWL_inet_aton(host_.c_str(), &address) == 0) {
        address_ = host_;
    } else if ((address = SWL_Gethostbyname3(host_.c_str())) != 0) {
        address_ = SWL_DottedText(address);
    } else {
        address_ = config_.fallbackAddress;
    }
    addressResolved_ = true;
    return address_;
}

bool QYNClient::Connect() {
    if (Connected()) return true;
    handle_.reset();
    // A new connection is a new byte stream, so half a frame from the old one would misalign it.
    // The cap also returns to the value before login, and SetPayloadCap has to be called again.
    reader_ = protocol::FrameReader(config_.frameWord, protocol::kMaxPayloadBeforeLogin);
    inbox_.clear();
    inboxPos_ = 0;
    writing_.clear();
    writtenOfFront_ = 0;
    {
        std::lock_guard lock(outboxMutex_);
        outbox_.clear();
        outboxBytes_ = 0;
    }
    const std::string& address = GetServerIp();
    handle_.reset(SWL_TCP_Connect1(port_, address.c_str(), 0, config_.connectTimeoutMs));
    // Both stall clocks start now, so time spent before or during the connect does not count as a
    // stall.
    lastProgress_ = lastSendProgress_ = GetTickCount();
    connected_.store(handle_ != nullptr, std::memory_order_release);
    return Connected();
}

void QYNClient::SetPayloadCap(size_t cap) {
    reader_.setCap(cap);
}

void QYNClient::Disconnect(const char* why) {
    if (Connected())
        engine::logError(std::string("connection to ") + host_ + ":" + std::to_string(port_) +
                         " lost: " + why);
    connected_.store(false, std::memory_order_release);
    // Closing at once drops a peer that broke the stream; nothing more is read.
    handle_.reset();
}

// Writes straight to the socket, past the queue, so it must not run while a frame in writing_ is
// partly sent: its bytes would land inside that frame. A short count is treated as a failure
// because the peer would take whatever followed as the rest of this frame.
int QYNClient::SendAllData(const uint8_t* payload, int len) {
    if (!Connected() || len < 0) return 0;
    const std::vector<uint8_t> frame = protocol::encodeFrame(
        std::span<const uint8_t>(payload, static_cast<size_t>(len)), config_.frameWord);
    const char* bytes = reinterpret_cast<const char*>(frame.data());
    if (handle_->SendAll(bytes, protocol::kLengthBytes, kLengthSendTimeoutMs) !=
        static_cast<int>(protocol::kLengthBytes)) {
        Disconnect("the length was not sent in time");
        return 0;
    }
    // Up to 25000 bytes the 5 s minimum holds; 100000 bytes get 20000 ms.
    const int payloadTimeout = std::max(kMinPayloadSendTimeoutMs, len / 5);
    if (handle_->SendAll(bytes + protocol::kLengthBytes, len, payloadTimeout) != len) {
        Disconnect("the payload was not sent in time");
        return 0;
    }
    return 1;
}

int QYNClient::TakeFromInbox(std::vector<uint8_t>& out) {
    while (inboxPos_ < inbox_.size()) {
        std::span<const uint8_t> rest(inbox_.data() + inboxPos_, inbox_.size() - inboxPos_);
        const size_t before = rest.size();
        const auto event = reader_.take(rest);
        // take shortens rest by what it used. When a frame ends inside the chunk, the bytes behind
        // it stay in inbox_ for the next call.
        inboxPos_ += before - rest.size();
        if (event == protocol::FrameReader::Event::TooLong) return -1;
        if (event == protocol::FrameReader::Event::Payload) {
            out = reader_.payload();
            return 1;
        }
    }
    inbox_.clear();
    inboxPos_ = 0;
    return 0;
}

int QYNClient::RecvAllData(std::vector<uint8_t>& out, int timeoutMs) {
    if (!Connected()) return -1;
    for (;;) {
        // Bytes already received come first: the socket would not report them as readable, and a
        // whole frame could sit here through the wait.
        const int taken = TakeFromInbox(out);
        if (taken < 0) {
            Disconnect("a frame above the length cap");
            return -1;
        }
        if (taken > 0) return static_cast<int>(out.size());

        // TakeFromInbox returns 0 only after emptying inbox_, so this overwrites no unread bytes.
        // The second resize trims the buffer to what arrived, keeping filler bytes from the
        // reader.
        inbox_.resize(kReadChunk);
        const int n =
            handle_->Recv(reinterpret_cast<char*>(inbox_.data()), static_cast<int>(kReadChunk));
        inbox_.resize(n > 0 ? static_cast<size_t>(n) : 0);
        if (n > 0) {
            lastProgress_ = GetTickCount();
            continue;
        }
        if (n < 0) {
            Disconnect(reader_.midFrame() ? "the peer closed in the middle of a frame"
                                          : "the peer closed");
            return -1;
        }
        // Nothing waiting. A frame that has begun may take its time, but not for ever.
        const int stalledFor = static_cast<int>(GetTickCount() - lastProgress_);
        if (reader_.midFrame() && stalledFor >= config_.stallTimeoutMs) {
            Disconnect("a frame stalled");
            return -1;
        }
        // With no time to wait, the call returns even inside a frame; reader_ holds the part for
        // the next call.
        if (timeoutMs <= 0) return 0;
        int wait = timeoutMs;
        // With a 5000 ms stall limit, 4200 ms already silent and timeoutMs 5000, the wait is 800
        // ms, so the stall is noticed when it falls due.
        if (reader_.midFrame()) wait = std::min(wait, config_.stallTimeoutMs - stalledFor);
        const int ready = SWL_WaitReadable(handle_->Descriptor(), wait);
        if (ready < 0) {
            Disconnect("the socket failed");
            return -1;
        }
        // A time-out inside a frame goes round again instead of returning, and the stall test
        // above decides when to give up.
        if (ready == 0 && !reader_.midFrame()) return 0;
    }
}

// The first payload to come out of the stream counts as the reply; nothing matches it to the
// request.
int QYNClient::SendAndRecv(const uint8_t* data, int len, std::vector<uint8_t>& out) {
    if (!Connected() || !SendAllData(data, len)) return 0;
    return RecvAllData(out, config_.replyTimeoutMs) > 0 ? 1 : 0;
}

void QYNClient::QueueSend(std::span<const uint8_t> payload) {
    if (!Connected()) return;
    // Encoded before the lock is taken, so other threads are held up only for the bookkeeping.
    std::vector<uint8_t> frame = protocol::encodeFrame(payload, config_.frameWord);
    std::lock_guard lock(outboxMutex_);
    if (outboxBytes_ + frame.size() > kMaxPendingSendBytes) {
        // The peer takes nothing: the next flush on the connection's thread closes it.
        connected_.store(false, std::memory_order_release);
        return;
    }
    outboxBytes_ += frame.size();
    outbox_.push_back(std::move(frame));
}

bool QYNClient::HasPendingSends() {
    // writing_ is read without the lock, so only the sending thread may call this.
    if (!writing_.empty()) return true;
    std::lock_guard lock(outboxMutex_);
    return !outbox_.empty();
}

bool QYNClient::FlushSends() {
    if (!Connected()) {
        // An open handle with the flag already cleared means QueueSend gave up; the socket is
        // closed here, on the thread that owns it.
        if (handle_) Disconnect("too much waiting to be sent");
        return false;
    }
    {
        std::lock_guard lock(outboxMutex_);
        while (!outbox_.empty()) {
            // Restarts the stall clock only when nothing was being written. Otherwise a connection
            // idle for a minute would look stalled at its first full socket, and new frames could
            // keep postponing a real stall.
            if (writing_.empty()) lastSendProgress_ = GetTickCount();
            outboxBytes_ -= outbox_.front().size();
            writing_.push_back(std::move(outbox_.front()));
            outbox_.pop_front();
        }
    }
    while (!writing_.empty()) {
        const std::vector<uint8_t>& front = writing_.front();
        const int left = static_cast<int>(front.size() - writtenOfFront_);
        const int n =
            handle_->Send(reinterpret_cast<const char*>(front.data() + writtenOfFront_), left);
        if (n < 0) {
            Disconnect("a send failed");
            return false;
        }
        // The socket is full: the front frame and its offset stay, and the next flush resumes at
        // that byte.
        if (n == 0) break;
        lastSendProgress_ = GetTickCount();
        writtenOfFront_ += static_cast<size_t>(n);
        if (writtenOfFront_ == front.size()) {
            writing_.pop_front();
            writtenOfFront_ = 0;
        }
    }
    // Reached with frames left only when the socket would block, so the time since the last
    // accepted byte tells a slow peer from a stuck one.
    if (!writing_.empty() &&
        static_cast<int>(GetTickCount() - lastSendProgress_) >= config_.stallTimeoutMs) {
        Disconnect("the peer takes nothing");
        return false;
    }
    return true;
}
